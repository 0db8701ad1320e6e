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
        rows = s.rows_for(ROWS, PLATFORM)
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


def run_quitno(row):
    """One row through sh, its standard output to a file as the other platforms' batches
    redirect it; what it left."""
    with tempfile.TemporaryFile() as out:
        # $EMULATOR: qemu-user for a foreign build, else empty.
        result = subprocess.run(["/bin/sh", "-c", 'exec $EMULATOR "$QUITNO"' + row.tail],
                                env=dict(os.environ, QUITNO=quitno_path(),
                                         EMULATOR=" ".join(t.h.emulator())),
                                stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.PIPE,
                                timeout=10)
        out.seek(0)
        return s.QuitnoOutcome(exit=result.returncode, out=out.read(), errors=result.stderr)


class QuitnoScenarios(unittest.TestCase):
    def test_rows(self):
        outcomes = {row.id: run_quitno(row) for row in s.rows_for(QUITNO_ROWS, PLATFORM)}
        s.check_quitno_rows(self, QUITNO_ROWS, PLATFORM, outcomes)


if __name__ == "__main__":
    unittest.main()
