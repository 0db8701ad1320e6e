"""Where the scripts land: game directories, DOS drives on host directories, 8.3 names."""

import calendar
import os
import unittest

import harness as h
from harness import ANNOUNCEMENT, PROMPT, SCRIPT_NAMES


class Tree(h.Case):
    """Runs with no existing script; checks the eight files in one host directory only."""

    def run_silent(self, dromika, cwd=None, **drives):
        term = self.terminal(env=self.env(dromika, **drives), cwd=cwd)
        self.announced(term)
        term.send("x")
        self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(term.rows()[0], ANNOUNCEMENT)
        self.assertEqual(term.rows()[1:], [""] * 24, term.dump())

    def assert_only_in(self, directory, game_directory, top=None):
        top = top or self.root
        made = sorted(p for p in self.listing(top) if p.endswith(".BAT"))
        where = os.path.relpath(directory, top)
        prefix = "" if where == "." else where + "/"
        self.assertEqual(made, sorted(prefix + n for n in SCRIPT_NAMES))
        self.assert_scripts(directory, h.expected_scripts(game_directory))


class GameDirectories(Tree):
    # (DROMIKA value, host directory below the working directory, game directory in line 3)
    CASES = [
        ("C:\\DOORS\\", "DOORS", "C:\\DOORS\\"),
        ("DOORS\\", "DOORS", "DOORS\\"),
        ("\\DOORS\\", "DOORS", "\\DOORS\\"),
        ("C:DOORS\\", "DOORS", "C:DOORS\\"),
        ("c:\\doors\\", "DOORS", "c:\\doors\\"),
        ("C:\\DOORS\\NOTES.TXT", "DOORS", "C:\\DOORS\\"),
        ("C:\\DOORS", ".", "C:\\"),
        ("DOORS", ".", ""),
        ("\\", ".", "\\"),
        ("C:DOORS", ".", ""),
        ("C:/DOORS/", ".", ""),
        ("   ", ".", ""),
        ("C:\\GAMES\\..\\DOORS\\", "DOORS", "C:\\GAMES\\..\\DOORS\\"),
        ("C:\\.\\DOORS\\.\\", "DOORS", "C:\\.\\DOORS\\.\\"),
        ("C:/DOORS\\", "DOORS", "C:/DOORS\\"),
        ("C:\\LONGDIRECTORY\\", "LONGDIRE.CTO", "C:\\LONGDIRECTORY\\"),
        ("C:\\DOORS.GAMES\\", "DOORS.GAM", "C:\\DOORS.GAMES\\"),
    ]

    def test_game_directory_values(self):
        for dromika, where, game_directory in self.CASES:
            with self.subTest(dromika=dromika):
                self.fresh()
                (self.root / where).mkdir(exist_ok=True)
                self.run_silent(dromika)
                self.assert_only_in(self.root / where, game_directory)

    def test_sixty_character_game_directory(self):
        game_directory = "C:\\" + "ABCDEFGH\\" * 6 + "XY\\"
        self.assertEqual(len(game_directory), 60)
        target = self.root.joinpath(*(["ABCDEFGH"] * 6 + ["XY"]))
        target.mkdir(parents=True)
        self.run_silent(game_directory)
        self.assert_only_in(target, game_directory)
        rungames = (target / "RUNGAMES.BAT").read_bytes()
        self.assertEqual(len(rungames), 779)
        self.assertEqual(len(rungames.split(b"\r\n")[2]), 156)


class DriveMapping(Tree):
    def test_drive_d_on_another_directory(self):
        drive = self.root / "ddrive"
        (drive / "GAMES").mkdir(parents=True)
        self.run_silent("D:\\GAMES\\", DOSDRIVE_D=str(drive))
        self.assert_only_in(drive / "GAMES", "D:\\GAMES\\")

    def test_drive_z_and_relative_path_on_it(self):
        drive = self.root / "zdrive"
        (drive / "GAMES").mkdir(parents=True)
        self.run_silent("Z:GAMES\\", DOSDRIVE_Z=str(drive))
        self.assert_only_in(drive / "GAMES", "Z:GAMES\\")

    def test_drive_c_elsewhere_with_the_working_directory_below_its_root(self):
        # C: is croot; the working directory croot/BBS is the current directory of C:.
        for dromika, where in [
            ("DOORS\\", "BBS/DOORS"),
            ("C:DOORS\\", "BBS/DOORS"),
            ("\\DOORS\\", "DOORS"),
            ("C:\\DOORS\\", "DOORS"),
            ("C:\\GAMES\\..\\DOORS\\", "DOORS"),
            ("..\\DOORS\\", "DOORS"),
            ("NOTES", "BBS"),
        ]:
            with self.subTest(dromika=dromika):
                self.fresh()
                croot = self.root / "croot"
                for sub in ("BBS/DOORS", "DOORS"):
                    (croot / sub).mkdir(parents=True)
                game_directory = dromika[: dromika.rfind("\\") + 1]
                self.run_silent(dromika, cwd=croot / "BBS", DOSDRIVE_C=str(croot))
                self.assert_only_in(croot / where, game_directory, top=self.root)


class CurrentDirectoryBesideCaseTwins(Tree):
    """C:'s current directory is the folder the program started in, whatever folders of the same
    DOS name in another case stand beside it or its parents."""

    # (DROMIKA, working directory below croot, folders made there, where the scripts land)
    CASES = [
        ("DOORS\\", "bbs", ["bbs/DOORS", "BBS/DOORS"], "bbs/DOORS"),
        ("C:DOORS\\", "bbs", ["bbs/DOORS", "BBS/DOORS"], "bbs/DOORS"),
        ("C:\\BBS\\DOORS\\", "bbs", ["bbs/DOORS", "BBS/DOORS"], "bbs/DOORS"),
        ("NOTES", "bbs", ["bbs/DOORS", "BBS/DOORS"], "bbs"),
        ("DOORS\\", "bbs", ["bbs/DOORS", "BBS"], "bbs/DOORS"),
        ("..\\DOORS\\", "bbs/node1", ["bbs/node1", "bbs/DOORS", "BBS/DOORS", "BBS/NODE1"],
         "bbs/DOORS"),
        ("\\DOORS\\", "bbs", ["bbs/DOORS", "BBS/DOORS", "DOORS"], "DOORS"),
    ]

    def test_scripts_land_below_the_folder_the_program_started_in(self):
        for dromika, cwd, folders, where in self.CASES:
            with self.subTest(dromika=dromika, folders=folders):
                self.setUp()
                croot = self.root / "c"
                for folder in folders:
                    (croot / folder).mkdir(parents=True, exist_ok=True)
                game_directory = dromika[: dromika.rfind("\\") + 1]
                self.run_silent(dromika, cwd=croot / cwd, DOSDRIVE_C=str(croot))
                self.assert_only_in(croot / where, game_directory, top=self.root)


class DriveOutsideTheWorkingDirectory(Tree):
    def test_working_directory_outside_drive_c_means_its_root(self):
        croot = self.root / "croot"
        (croot / "DOORS").mkdir(parents=True)
        self.run_silent("DOORS\\", DOSDRIVE_C=str(croot))
        self.assert_only_in(croot / "DOORS", "DOORS\\")


class HostNames(h.Case):
    def test_names_found_whatever_their_case_and_new_files_in_capitals(self):
        os.rmdir(self.doors)
        lower = self.root / "doors"
        lower.mkdir()
        before = self.old_file(lower / "rungames.bat")
        inode = (lower / "rungames.bat").stat().st_ino
        self.old_file(lower / "Extr1.Bat")
        term = self.terminal("C:\\DOORS\\")
        self.announced(term)
        term.send("\r")
        term.wait_for(lambda t: t.output.count(PROMPT.encode()) == 2 and t.cursor()[1] == 30)
        term.send("n\r")
        self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(term.rows()[2], "C:\\DOORS\\RUNGAMES.BAT Exists!")
        self.assertEqual(term.rows()[5], "C:\\DOORS\\EXTR1.BAT Exists!")
        names = sorted(p.name for p in lower.iterdir())
        self.assertEqual(names, sorted(["rungames.bat", "Extr1.Bat"] + SCRIPT_NAMES[2:]))
        expected = h.golden("doors")
        self.assertEqual((lower / "rungames.bat").read_bytes(), expected["RUNGAMES.BAT"])
        self.assertEqual((lower / "rungames.bat").stat().st_ino, inode)
        self.assertNotEqual((lower / "rungames.bat").read_bytes(), before[0])
        self.assert_scripts(lower, expected, SCRIPT_NAMES[2:])

    def test_formed_name_found_in_small_letters(self):
        os.rmdir(self.doors)
        (self.root / "longdire.cto").mkdir()
        term = self.terminal("C:\\LONGDIRECTORY\\")
        self.announced(term)
        term.send("x")
        self.assertEqual(term.wait_exit(), 0)
        self.assert_scripts(self.root / "longdire.cto",
                            h.expected_scripts("C:\\LONGDIRECTORY\\"))

    def test_host_names_that_are_not_8_3_are_not_seen(self):
        # "rungames.bat.old" and "RUNGAMES.BATCH" are not DOS names of RUNGAMES.BAT.
        for name in ("RUNGAMES.BAT.old", "RUNGAMES.BATCH", "xRUNGAMES.BAT"):
            self.old_file(self.doors / name)
        term = self.terminal("C:\\DOORS\\")
        self.announced(term)
        term.send("x")
        self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(term.rows()[1:], [""] * 24, term.dump())
        self.assert_scripts(self.doors, h.golden("doors"))


class DatesPastTheYear2038(h.Case):
    """Files and folders dated after 2038, as archives and FAT disks carry them (DOS dates reach
    2107): the 32-bit builds see them as the 64-bit ones do."""

    WHEN = calendar.timegm((2040, 6, 1, 12, 0, 0))

    def date(self, path, atime=None, mtime=None):
        st = path.stat()
        os.utime(path, ns=(st.st_atime_ns if atime is None else atime * 10**9,
                           st.st_mtime_ns if mtime is None else mtime * 10**9))

    def ask_and_replace(self, directory, name):
        term = self.terminal()
        self.announced(term)
        term.send("y\r")
        self.assertEqual(term.wait_exit(), 0, term.dump())
        self.assertEqual(term.rows()[2:4], ["C:\\DOORS\\RUNGAMES.BAT Exists!", PROMPT + "y"],
                         term.dump())
        self.assertEqual((directory / name).read_bytes(), h.golden("doors")["RUNGAMES.BAT"])
        self.assert_scripts(directory, h.golden("doors"), SCRIPT_NAMES[1:])

    def test_existing_scripts_so_dated_are_asked_about_and_replaced(self):
        for name, times in [("RUNGAMES.BAT", {"mtime": self.WHEN}),
                            ("RUNGAMES.BAT", {"atime": self.WHEN}),
                            ("rungames.bat", {"mtime": self.WHEN, "atime": self.WHEN})]:
            with self.subTest(name=name, times=sorted(times)):
                self.fresh()
                self.old_file(self.doors / name)
                self.date(self.doors / name, **times)
                self.ask_and_replace(self.doors, name)

    def test_folders_so_dated_take_the_scripts(self):
        drive = self.root / "ddrive"
        (drive / "GAMES").mkdir(parents=True)
        for folder in (drive / "GAMES", drive, self.doors):
            self.date(folder, atime=self.WHEN, mtime=self.WHEN)
        for dromika, where, drives in [("D:\\GAMES\\", drive / "GAMES", {"DOSDRIVE_D": str(drive)}),
                                       ("C:\\DOORS\\", self.doors, {})]:
            with self.subTest(dromika=dromika):
                term = self.terminal(env=self.env(dromika, **drives))
                self.announced(term)
                term.send("x")
                self.assertEqual(term.wait_exit(), 0, term.dump())
                self.assertEqual(term.rows()[1:], [""] * 24, term.dump())
                self.assert_scripts(where, h.expected_scripts(dromika))


if __name__ == "__main__":
    unittest.main()
