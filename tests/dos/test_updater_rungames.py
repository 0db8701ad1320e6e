"""The RUNGAMES.BAT that UPDATER.COM writes, run for real by DOSBox's shell with stand-in menu
and game programs (they log their name and command tail and exit with scripted codes) and the
real QUITNO.COM."""

import unittest

from dos_engine import ending_pause
from engines import ENGINE
from errorlevels import record_errorlevel
from test_updater_scripts import new_drive, script_bytes

GAMES = ["TIRKA", "MUFE", "ZANTIRO", "PELMO", "GASTU"]
# Menu code -> the game it starts (None: the script ends).
GAME_OF_CODE = {5: "TIRKA", 6: "TIRKA", 7: "TIRKA", 4: "MUFE", 3: "ZANTIRO", 2: "PELMO",
                1: "GASTU"}


# id, node, the menu's codes in one run of the script, errorlevel when the script ends.
DOOR_RUNS = [
    ("games", "1", [5, 6, 7, 4, 3, 2, 1, 99], 62),
    ("eight", "2", [8], 8),
    ("zero", "3", [0], 0),
    ("ninety8", "4", [98], 98),
    ("fifty", "5", [2, 50], 50),
    ("hundred", "6", [100], 62),
    ("max", "7", [255], 62),
]


def standin_log(runs):
    """The lines that the stand-ins log for runs of the script as in DOOR_RUNS."""
    expected = []
    for _, node, codes, _ in runs:
        for code in codes:
            expected.append("DORVAN NODE=%s" % node)
            if code in GAME_OF_CODE:
                expected.append("%s NODE=%s FAST" % (GAME_OF_CODE[code], node))
    return expected


class DoorLoop(unittest.TestCase):
    RUNS = DOOR_RUNS

    def test_menu_codes_choose_games_and_ways_out(self):
        drive = new_drive(self)
        drive.mkdir("DOORS")
        drive.install("QUITNO", "DOORS\\QUITNO")
        for program in ["DORVAN"] + GAMES:
            drive.install("STANDIN", "DOORS\\" + program)
        drive.write("DOORS\\DORVAN.COD",
                    " ".join(str(code) for _, _, codes, _ in self.RUNS for code in codes))
        # What the games leave has no say: every game goes back to the menu.
        drive.write("DOORS\\TIRKA.COD", "99 8 1")
        drive.write("DOORS\\GASTU.COD", "255")
        for node in ("1", "9"):
            drive.write("DOORS\\MINSLEFT." + node, "minutes\r\n")
        lines = ["SET DROMIKA=C:\\DOORS\\", ending_pause(), "UPDATER", record_errorlevel("updater"),
                 "CD \\DOORS"]
        for run_id, node, _, _ in self.RUNS:
            lines += ["CALL RUNGAMES.BAT " + node, "CD \\", record_errorlevel(run_id),
                      "CD \\DOORS"]
        drive.run(lines, timeout=120)

        levels = drive.errorlevels()
        self.assertEqual(levels.pop("updater"), 0)
        self.assertEqual(levels, {run_id: level for run_id, _, _, level in self.RUNS})
        self.assertEqual(drive.read("DOORS\\STANDIN.LOG").decode("ascii").splitlines(),
                         standin_log(self.RUNS))
        # Node 1's minutes-left file went at the start of its run; node 9 never ran.
        self.assertFalse(drive.exists("DOORS\\MINSLEFT.1"))
        self.assertEqual(drive.read("DOORS\\MINSLEFT.9"), b"minutes\r\n")


class LongGameDirectory(unittest.TestCase):
    """The third line of RUNGAMES.BAT, which deletes MINSLEFT.<node>, run by the engine's shell
    for game directories about as long as COMMAND.COM's 127 characters allow: 32 characters,
    twice the directory and twice the node once the node is put in. COMMAND.COM 4.00 cuts the
    line there, the other shells take far longer lines (docs/programs.md has the table)."""
    # The directory's length, the node, and whether the line fits COMMAND.COM 4.00.
    CASES = [(46, "1", True), (47, "1", False), (45, "10", True), (46, "10", False)]

    @staticmethod
    def folder(length):
        """A folder of the drive whose game directory (C:\\ ... \\) has `length` characters."""
        parts, left = [], length - 3
        while left > 9:
            parts.append("DIRNAME%d" % (len(parts) + 1))
            left -= 9
        parts.append("ABCDEFGH"[:left - 1])
        return "\\".join(parts)

    def test_minsleft_deleted_where_the_line_fits(self):
        drive = new_drive(self)
        lines = []
        for number, (length, node, fits) in enumerate(self.CASES):
            folder = self.folder(length)
            directory = "C:\\" + folder + "\\"
            self.assertEqual(len(directory), length)
            third = script_bytes(directory.encode())["RUNGAMES.BAT"].split(b"\r\n")[2]
            drive.write(folder + "\\MINSLEFT." + node, b"minutes\r\n")
            drive.write("LINE%d.BAT" % number, b"@ECHO OFF\r\n" + third + b"\r\n")
            lines.append("CALL LINE%d.BAT %s" % (number, node))
        drive.run(lines)
        for length, node, fits in self.CASES:
            with self.subTest(length=length, node=node):
                deleted = fits or ENGINE != "msdos4"
                self.assertEqual(drive.exists(self.folder(length) + "\\MINSLEFT." + node),
                                 not deleted)


if __name__ == "__main__":
    unittest.main()
