"""The scenario table on the Linux host: build/updater on a pty, each row's drive C: a directory
of its own (DOSDRIVE_C), the rows side by side; build/quitno's exit code read back by sh as $?.
A foreign architecture's build runs under the EMULATOR command (qemu-user)."""

import os
import shutil
import subprocess
import tempfile
import unittest

import scenario as s
import terminal_runs as t
from table import QUITNO_ROWS, ROWS

PLATFORM = "linux"
WORKERS = 24


def quitno_path():
    path = os.environ.get("QUITNO", "")
    if not path or not os.access(path, os.X_OK):
        raise RuntimeError("set QUITNO to the built quitno binary (CTest does)")
    return path


class Scenarios(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="scenarios-linux-")
        rows = [row for row in ROWS if not s.skip_reason(row, PLATFORM)]
        cls.outcomes = t.run_all(rows, cls.run_row, WORKERS)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def run_row(cls, row):
        root = s.host_path(cls.work, row.id)
        drive = root / "C"
        drive.mkdir(parents=True)
        s.make_tree(drive, row.files)
        values = {"DOSDRIVE_C": str(drive)}
        if row.dromika is not None:
            values["DROMIKA"] = row.dromika
        values.update(row.env)
        cwd = s.host_path(drive, row.cwd.strip("\\")) if row.cwd.strip("\\") else drive
        return t.run_on_terminal(row, t.h.updater_command(), cwd, t.h.base_env(root, values),
                                 drive, root, timeout=30)

    def test_rows(self):
        s.check_rows(self, ROWS, PLATFORM, self.outcomes)


class QuitnoScenarios(unittest.TestCase):
    def test_rows(self):
        for row in QUITNO_ROWS:
            with self.subTest(row.id):
                reason = s.skip_reason(row, PLATFORM)
                if reason:
                    self.skipTest(reason)
                # $EMULATOR: qemu-user for a foreign build, else empty.
                result = subprocess.run(["/bin/sh", "-c", 'exec $EMULATOR "$QUITNO"' + row.tail],
                                        env=dict(os.environ, QUITNO=quitno_path(),
                                                 EMULATOR=" ".join(t.h.emulator())),
                                        stdin=subprocess.DEVNULL, capture_output=True,
                                        timeout=10)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (row.exit, row.out, b""))


if __name__ == "__main__":
    unittest.main()
