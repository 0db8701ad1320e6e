"""Helpers for the fault suites: the report line, private mounts, resource limits, other users."""

import os
import pathlib
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import harness as h

HERE = pathlib.Path(__file__).resolve().parent
ADDRESS = rb"([0-9A-F]{4}:[0-9A-F]{4})"
CRLF = b"\r\n"
ANNOUNCED = h.ANNOUNCEMENT.encode() + CRLF
KEY_PROMPT = "Hit any key to return to system"
# How long a FUSE disk may take to mount: a hang guard, far beyond what a busy machine takes.
MOUNT_LIMIT = 60


def report_line(message):
    """The report line's pattern, from its leading line end to its last; the address is group 1."""
    return CRLF + re.escape(message.encode()) + b" in module UPDATER  at address " + ADDRESS + CRLF


def asked(path, typed=b""):
    """The transcript of one question for `path` (as composed) with its answer line."""
    return CRLF + path.encode() + b" Exists!" + CRLF + h.PROMPT.encode() + typed


def limits(**caps):
    """A preexec function that lowers resource limits, e.g. limits(FSIZE=600)."""

    def apply():
        for name, value in caps.items():
            resource.setrlimit(getattr(resource, "RLIMIT_" + name), (value, value))

    return apply


def as_user(uid):
    def apply():
        os.setgroups([])
        os.setgid(uid)
        os.setuid(uid)

    return apply


NOBODY = 65534


def run(cwd, env, stdin=b"", preexec=None, timeout=30, program=None):
    """A redirected run: (exit code, standard output). `stdin` is bytes, a device path or None
    for /dev/null."""
    if stdin is None:
        stdin = os.devnull
    with open(stdin, "rb") if isinstance(stdin, str) else _tempfile(stdin) as inp:
        proc = subprocess.run([program or h.updater_path()], cwd=cwd, env=env, stdin=inp,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              preexec_fn=preexec, timeout=timeout)
    return proc.returncode, proc.stdout


def _tempfile(data):
    f = tempfile.TemporaryFile()
    f.write(data)
    f.seek(0)
    return f


class FaultCase(h.Case):
    def assert_report(self, out, before, message, after=b""):
        """`out` is `before`, the report line for `message` and `after`; gives the address."""
        pattern = re.escape(before) + report_line(message) + re.escape(after)
        match = re.fullmatch(pattern, out, re.S)
        self.assertIsNotNone(match, f"expected {message!r} report after {before!r}, got {out!r}")
        return match.group(1)

    def run_as_nobody(self, stdin):
        """A redirected run as the user nobody, of a copy of the program that nobody can reach
        wherever the build tree lies (a checkout under a folder of mode 0700, say)."""
        if os.geteuid() != 0:
            self.skipTest("needs root to switch to another user")
        folder = pathlib.Path(tempfile.mkdtemp(prefix="updater-nobody-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        os.chmod(folder, 0o755)
        program = shutil.copy2(h.updater_path(), folder / "updater")
        os.chmod(self.root, 0o755)
        return run(self.root, self.env(), stdin, preexec=as_user(NOBODY), program=program)

    def need_root(self):
        if os.geteuid() != 0:
            self.skipTest("needs root for mounts")

    def mount_tmpfs(self, where, options):
        self.need_root()
        where.mkdir(parents=True, exist_ok=True)
        done = subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", str(where)],
                              stderr=subprocess.PIPE)
        if done.returncode != 0:
            self.skipTest(f"cannot mount a tmpfs here: {done.stderr.decode().strip()}")
        self.addCleanup(subprocess.run, ["umount", "-l", str(where)])
        return where

    def remount_read_only(self, where):
        subprocess.run(["mount", "-o", "remount,ro", str(where)], check=True)

    def failing_disk(self, where, fails):
        """Mounts the FUSE disk of failing_disk.py, which reports EIO as `fails` says."""
        where.mkdir(parents=True, exist_ok=True)
        return self.fuse_disk(where, [str(HERE / "failing_disk.py"), str(where), fails])

    def fuse_disk(self, where, command, before_unmount=None):
        """Runs the FUSE disk `command` (a Python script and its arguments) that mounts itself
        at `where`, and unmounts it when the test ends; skips where FUSE is not to be had."""
        self.need_root()
        try:
            import fusepy  # noqa: F401
        except ImportError:
            self.skipTest("python3-fusepy is not installed")
        if not os.path.exists("/dev/fuse"):
            self.skipTest("no /dev/fuse")
        proc = subprocess.Popen([sys.executable, *command], stderr=subprocess.PIPE)
        # A disk that cannot be mounted here ends its process; a slow one (a busy machine) is
        # waited for, and one that neither mounts nor ends is a failure, not a skip.
        deadline = time.monotonic() + MOUNT_LIMIT
        while not os.path.ismount(where):
            if proc.poll() is not None:
                self.skipTest(f"cannot mount a FUSE disk: {proc.stderr.read().decode()}")
            if time.monotonic() > deadline:
                proc.kill()
                proc.wait()
                self.fail(f"the FUSE disk was not mounted within {MOUNT_LIMIT} s: "
                          f"{proc.stderr.read().decode()}")
            time.sleep(0.05)

        def unmount():
            if before_unmount:
                before_unmount()
            subprocess.run(["umount", str(where)])
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
            proc.stderr.close()

        self.addCleanup(unmount)
        return where


if __name__ == "__main__":
    unittest.main()
