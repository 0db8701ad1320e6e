"""UPDATER.EXE writes the eight scripts byte for byte, wherever DOS rules say they go."""

import shutil
import unittest

import wine
from wine import h


class Scripts(wine.Case):
    def run_to_end(self, term):
        self.announced(term)
        self.assertEqual(term.wait_exit(wine.START_TIMEOUT), 0, term.dump())
        # Nothing after the announcement; the cursor below it.
        self.assertEqual(term.rows(), [h.ANNOUNCEMENT] + [""] * 24)
        self.assertEqual(term.cursor(), (2, 1))


    def test_drive_c_doors(self):
        # The prefix's own C:, as a Windows sysop would name the folder.
        doors = wine.prefix() / "drive_c" / "doors"
        shutil.rmtree(doors, ignore_errors=True)
        doors.mkdir()
        self.addCleanup(shutil.rmtree, doors, ignore_errors=True)
        self.run_to_end(self.terminal(dromika="C:\\DOORS\\"))
        self.assert_scripts(doors, h.golden("doors"))


    def test_long_folder_reached_by_its_short_name(self):
        # The current folder has a long name; DOS rules see it by the short name Wine gives it.
        folder = self.root / "Games Suite Folder"
        folder.mkdir()
        self.run_to_end(self.terminal(dromika="GAMES", cwd=folder))
        self.assert_scripts(folder, h.golden("empty"))


class NonAsciiFolder(wine.Case):
    """A folder name with a letter beyond ASCII reaches the scripts in the console's code page
    (437 here), as cmd reads a batch file, and the file calls find the folder by it."""

    def test_scripts_name_the_folder_in_the_console_code_page(self):
        folder = self.root / "DO\u00c9RS"
        folder.mkdir()
        self.old_file(folder / "RUNGAMES.BAT")
        dromika = wine.win_path(folder) + "\\"
        # A UTF-8 system, as Linux is: Wine hands the value and the folder's name on as Unicode.
        env = self.env(dromika, LANG="C.UTF-8")
        term = self.terminal(env=env)
        self.announced(term)
        term.send("y")  # ends the pause and is the answer
        self.echoed(term, 4, h.PROMPT + "y")
        self.assertEqual(term.rows()[2], dromika + "RUNGAMES.BAT Exists!", term.dump())
        term.send("\r")
        self.assertEqual(term.wait_exit(wine.START_TIMEOUT), 0, term.dump())
        oem = dromika.encode("cp437")
        self.assertIn(b"DO\x90RS", oem)
        self.assert_scripts(folder, h.expected_scripts(oem.decode("latin-1")))
        # No other folder: the eight scripts are in the one named.
        self.assertEqual(self.listing(), sorted(["DOORS", folder.name] + [
            f"{folder.name}/{name}" for name in h.SCRIPT_NAMES]))
        self.check_cmd_runs_line_3(folder, env)

    def check_cmd_runs_line_3(self, folder, env):
        """cmd runs line 3 of RUNGAMES.BAT for node 7: it deletes MINSLEFT.7 and nothing else."""
        line3 = (folder / "RUNGAMES.BAT").read_bytes().split(b"\r\n")[2]
        (self.root / "LINE3.BAT").write_bytes(b"@ECHO OFF\r\n" + line3 + b"\r\n")
        for node in ("7", "8"):
            (folder / f"MINSLEFT.{node}").write_bytes(b"30\r\n")
        self.assertEqual(wine.cmd("LINE3.BAT 7", self.root, env)[0], 0)
        self.assertFalse((folder / "MINSLEFT.7").exists(), line3)
        self.assertTrue((folder / "MINSLEFT.8").exists())


if __name__ == "__main__":
    unittest.main()
