"""The fault suite's in-memory FUSE disk, never failing, whose writes to one file are held: each is
logged and then waits for a release, so that a test can act while that script is being written.

Usage: held_disk.py MOUNTPOINT NAME CONTROL   (runs in the foreground until unmounted)
Each write to NAME (any case) appends "offset length" to CONTROL/writes and waits until CONTROL/go
exists. Files keep their modification times, so a test can tell a touched file from a kept one.
"""

import pathlib
import sys
import time

import fusepy
from failing_disk import FailingDisk

# A test that never lets go still ends.
HOLD_LIMIT = 60


class HeldDisk(FailingDisk):
    def __init__(self, name, control):
        super().__init__("never")
        self.held = name.upper()
        self.log = control / "writes"
        self.release = control / "go"

    def hold(self, path, offset, length):
        if path.rsplit("/", 1)[-1].upper() != self.held:
            return
        with open(self.log, "a") as log:
            log.write(f"{offset} {length}\n")
        deadline = time.monotonic() + HOLD_LIMIT
        while not self.release.exists() and time.monotonic() < deadline:
            time.sleep(0.01)

    def touched(self, path):
        self.found(path)["st_mtime"] = time.time()

    def write(self, path, data, offset, fh):
        self.hold(path, offset, len(data))
        written = super().write(path, data, offset, fh)
        self.touched(path)
        return written

    def truncate(self, path, length, fh=None):
        super().truncate(path, length, fh)
        self.touched(path)

    def utimens(self, path, times=None):
        now = time.time()
        atime, mtime = times or (now, now)
        self.found(path).update(st_atime=atime, st_mtime=mtime)
        return 0


if __name__ == "__main__":
    disk = HeldDisk(sys.argv[2], pathlib.Path(sys.argv[3]))
    fusepy.FUSE(disk, sys.argv[1], foreground=True, nothreads=True)
