"""The scenario table under Wine: UPDATER.EXE on the end-to-end suite's pty, each row on a drive
letter of its own that the prefix maps to the row's folder (the rows of a session side by side,
one drive each), QUITNO.EXE's exit codes read back by one cmd batch through %ERRORLEVEL%."""

import queue
import shutil
import sys
import tempfile
import unittest

import scenario as s
import terminal_runs as t
from table import QUITNO_ROWS, ROWS

sys.path.append(str(s.HERE.parent / "win"))
import wine  # noqa: E402

PLATFORM = "wine"
PRESET = 77


class Scenarios(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for letter in wine.SPARE_DRIVES:
            if not (wine.prefix() / "dosdevices" / (letter.lower() + ":")).is_symlink():
                raise RuntimeError("the prefix has no drive %s: (wine.py make-prefix maps it)"
                                   % letter)
        cls.work = tempfile.mkdtemp(prefix="scenarios-wine-")
        cls.letters = queue.Queue()
        for letter in wine.SPARE_DRIVES:
            cls.letters.put(letter)
        rows = s.rows_for(ROWS, PLATFORM)
        cls.outcomes = t.run_all(rows, cls.run_row, len(wine.SPARE_DRIVES))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def run_row(cls, row):
        letter = cls.letters.get()
        try:
            return cls.run_on(row, letter)
        finally:
            cls.letters.put(letter)

    @classmethod
    def run_on(cls, row, letter):
        root = s.host_path(cls.work, row.id)
        drive = root / "drive"
        drive.mkdir(parents=True)
        s.make_tree(drive, row.files)
        wine.point_drive(letter, drive)
        try:
            values = {k: s.on_drive(v, letter) for k, v in row.env.items()}
            values["WINEDEBUG"] = wine.ERRORS_ONLY
            if row.dromika is not None:
                values["DROMIKA"] = s.on_drive(row.dromika, letter)
            cwd = s.host_path(drive, row.cwd.strip("\\")) if row.cwd.strip("\\") else drive
            outcome = t.run_on_terminal(row, cls.command(row, root), cwd, wine.wine_env(values),
                                        drive, root, timeout=wine.START_TIMEOUT,
                                        host_errors=True)
            outcome.letter = letter
            return outcome
        finally:
            wine.point_drive(letter, wine.spare_drive(letter))

    @staticmethod
    def command(row, root):
        program = str(wine.program("UPDATER"))
        if (row.stdin is None) == (row.transcript is None):
            # The console for both streams, or a file for both: Wine's own streams will do.
            return [wine.WINE, program]
        # One stream redirected and the other the console: cmd redirects it, as a sysop would.
        line = wine.win_path(program)
        if row.stdin is not None:
            line += " < " + wine.win_path(root / "stdin")
        if row.transcript is not None:
            line += " > " + wine.win_path(root / "stdout")
        return [wine.WINE, "cmd", "/c", line]

    def test_rows(self):
        s.check_rows(self, ROWS, PLATFORM, self.outcomes)


class QuitnoScenarios(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = wine.short_dos_dir()
        shutil.copy(wine.program("QUITNO"), cls.folder / "QUITNO.EXE")
        lines = ["@ECHO OFF"]
        for number, row in enumerate(QUITNO_ROWS):
            # The errorlevel is set first, so that a run that leaves it alone shows.
            lines.append("QUITNO.EXE %d" % PRESET)
            lines.append("> OUT%d.TXT QUITNO.EXE%s" % (number, row.tail))
            # Not a digit before ">>", which would name a handle.
            lines.append("ECHO %d %%ERRORLEVEL%% >> LEVELS.TXT" % number)
        (cls.folder / "TEST.BAT").write_bytes("".join(l + "\r\n" for l in lines).encode())
        env = wine.wine_env({"WINEDEBUG": wine.ERRORS_ONLY})
        _, errors = wine.batch("TEST.BAT", cls.folder, env)
        levels = dict(line.split() for line in
                      (cls.folder / "LEVELS.TXT").read_text().splitlines())
        cls.outcomes = {row.id: s.QuitnoOutcome(exit=cls.level(levels, number),
                                                out=cls.read_if_there("OUT%d.TXT" % number),
                                                note=errors.decode("latin-1"))
                        for number, row in enumerate(QUITNO_ROWS)}

    @staticmethod
    def level(levels, number):
        return int(levels[str(number)]) if str(number) in levels else None

    @classmethod
    def read_if_there(cls, name):
        path = cls.folder / name
        return path.read_bytes() if path.exists() else None

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_rows(self):
        s.check_quitno_rows(self, QUITNO_ROWS, PLATFORM, self.outcomes)


if __name__ == "__main__":
    unittest.main()
