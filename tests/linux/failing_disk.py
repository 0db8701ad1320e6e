"""A small in-memory FUSE file system whose disk reports I/O errors, on every write or on searches,
stores only half of each write (half), answers every create with EINTR (interrupt), or on which
another program seems to make a file: appear:NAME makes the file NAME, with bytes of its own, as a
search finishes that found it missing: at the first lookup of its DOS (capital) spelling after one
that failed and a reading of its directory without it; twin:NAME makes it later still, as the
create of its DOS spelling comes, after the last lookup: then the create meets it as a file
system does, when it is that very spelling (EEXIST for O_EXCL, else it is opened and cut).

Usage: failing_disk.py MOUNTPOINT write|search|half|interrupt|appear:NAME|twin:NAME
(runs in the foreground until unmounted)
"""

import errno
import os
import stat
import sys
import time

import fusepy


class FailingDisk(fusepy.Operations):
    # What the other program writes into the file that it makes.
    MADE = b"MADE BY ANOTHER PROGRAM\r\n" * 40

    def __init__(self, mode):
        self.fails, _, self.appearing = mode.partition(":")
        self.looked_up = self.armed = False
        now = time.time()
        self.nodes = {"/": self.node(stat.S_IFDIR | 0o755, now)}
        self.data = {}

    @staticmethod
    def node(mode, now):
        return {"st_mode": mode, "st_nlink": 1, "st_size": 0, "st_ctime": now, "st_mtime": now,
                "st_atime": now, "st_uid": 0, "st_gid": 0}

    def found(self, path):
        if path not in self.nodes:
            raise fusepy.FuseOSError(errno.ENOENT)
        return self.nodes[path]

    def getattr(self, path, fh=None):
        if self.fails == "appear" and path == "/" + self.appearing.upper():
            if self.armed:
                self.armed = False
                made = "/" + self.appearing
                self.nodes[made] = self.node(stat.S_IFREG | 0o644, time.time())
                self.data[made] = self.MADE
            self.looked_up = path not in self.nodes
        return dict(self.found(path), st_size=len(self.data.get(path, b"")))

    def readdir(self, path, fh):
        if self.fails == "search":
            raise fusepy.FuseOSError(errno.EIO)
        prefix = path.rstrip("/") + "/"
        names = [p[len(prefix):] for p in self.nodes if p != path and p.startswith(prefix)]
        names = [n for n in names if "/" not in n]
        if self.fails == "appear" and path == "/" and self.appearing not in names:
            self.armed = self.looked_up
        return [".", ".."] + names

    def mkdir(self, path, mode):
        self.nodes[path] = self.node(stat.S_IFDIR | mode, time.time())

    def create(self, path, mode, fi=None):
        if self.fails == "interrupt":
            raise fusepy.FuseOSError(errno.EINTR)
        if self.fails == "twin" and path == "/" + self.appearing.upper():
            self.fails = "made"
            made = "/" + self.appearing
            self.nodes[made] = self.node(stat.S_IFREG | 0o644, time.time())
            self.data[made] = self.MADE
            if made == path:
                if fi.flags & os.O_EXCL:
                    raise fusepy.FuseOSError(errno.EEXIST)
                self.data[path] = b""
                return 0
        self.nodes[path] = self.node(stat.S_IFREG | mode, time.time())
        self.data[path] = b""
        return 0

    def open(self, path, flags):
        self.found(path)
        return 0

    def truncate(self, path, length, fh=None):
        self.data[path] = self.data.get(path, b"")[:length]

    def write(self, path, data, offset, fh):
        if self.fails == "write":
            raise fusepy.FuseOSError(errno.EIO)
        if self.fails == "half":
            data = data[:len(data) // 2]
        old = self.data.get(path, b"")
        self.data[path] = old[:offset].ljust(offset, b"\0") + data + old[offset + len(data):]
        return len(data)

    def unlink(self, path):
        self.found(path)
        del self.nodes[path]
        self.data.pop(path, None)

    def read(self, path, size, offset, fh):
        return self.data.get(path, b"")[offset:offset + size]

    def utimens(self, path, times=None):
        return 0

    def chmod(self, path, mode):
        return 0

    def getxattr(self, path, name, position=0):
        raise fusepy.FuseOSError(errno.ENODATA)

    def listxattr(self, path):
        return []


if __name__ == "__main__":
    # The twin's create needs the open flags, which fusepy hands over with raw_fi alone.
    fusepy.FUSE(FailingDisk(sys.argv[2]), sys.argv[1], foreground=True, nothreads=True,
                raw_fi=sys.argv[2].startswith("twin:"))
