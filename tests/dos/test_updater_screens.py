"""UPDATER.COM on text screens other than 80x25, each set by VIDMODE through the video BIOS: 40
columns, 50 rows (the 8x8 font on VGA) and, where the BIOS has the S3 text mode 55h, 132
columns. The whole screen is cleared, lines wrap at the real width, and every row but the last
scrolls."""

import unittest

from dos_engine import REPORTED, dump_screen, pause_tap, stuff_keys
from engines import only_on
from errorlevels import record_errorlevel
from test_updater_scripts import ANNOUNCEMENT, files_in, new_drive, script_bytes

PROMPT = "Overwrite This File? (Y/n) : "
OLD = b"kept as it was\r\n"
MISSING_REPORT = ["** FATAL ERROR **",
                  "Unable to create: RUNGAMES.BAT and required Upload Batch Files.",
                  "DROMIKA directory information not found in environmnet."]
NAMES = ["RUNGAMES.BAT", "EXTR1.BAT", "EXTRF.BAT", "EXTRG.BAT", "EXTRH.BAT", "EXTRX.BAT",
         "EXTRY.BAT", "EXTRZ.BAT"]


def laid_out(lines, rows, cols):
    """The rows that `lines` leave on a cleared screen of rows x cols, the last line unfinished:
    a line takes the rows that its characters fill (one at least), the unfinished one also the
    row that the cursor wraps to; every row but the last scrolls, and the last stays blank."""
    shown = []
    for number, line in enumerate(lines):
        last = number == len(lines) - 1
        count = len(line) // cols + 1 if last else max(1, -(-len(line) // cols))
        shown += [line[i * cols:(i + 1) * cols] for i in range(count)]
    shown = shown[-(rows - 1):]
    return [row.rstrip() for row in shown] + [""] * (rows - len(shown))


def dialogue(names, answer):
    lines = [ANNOUNCEMENT]
    for name in names:
        lines += ["", "C:\\DOORS\\%s Exists!" % name, PROMPT + answer]
    return lines + [""]


def fill_lines(columns):
    """A file that TYPE shows as a screen full of X, to show what a clearing leaves."""
    return b"".join(b"X" * (columns - 1) + b"\r\n" for _ in range(60))


class OtherScreens(unittest.TestCase):
    def screen_drive(self):
        drive = new_drive(self)
        drive.install("VIDMODE")
        return drive

    def check_size(self, drive, expected):
        self.assertEqual(drive.read("SIZE.TXT").decode().split(), [expected],
                         "the size that the video BIOS reports")

    def test_forty_columns(self):
        # The missing-variable report and a question, each line wrapped at column 40.
        drive = self.screen_drive()
        drive.write("DOORS\\RUNGAMES.BAT", OLD)
        drive.run(["VIDMODE 01 > SIZE.TXT", stuff_keys(pause_tap(REPORTED)), "UPDATER",
                   record_errorlevel("report"), dump_screen("R.BIN"),
                   "SET DROMIKA=C:\\DOORS\\", "VIDMODE 01 > NUL", stuff_keys(pause_tap() + "n\\r"),
                   "UPDATER",
                   record_errorlevel("run"), dump_screen("S.BIN"), "VIDMODE 03 > NUL"])
        self.check_size(drive, "40x25")
        self.assertEqual(drive.errorlevels(), {"report": 0, "run": 0})
        report = drive.screen("R.BIN")
        self.assertEqual((report.columns, report.height), (40, 25))
        self.assertEqual(report.rows(), laid_out(MISSING_REPORT + [""], 25, 40))
        self.assertEqual(report.cursor, (6, 1))
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows(), laid_out(dialogue(NAMES[:1], "n"), 25, 40))
        self.assertEqual(files_in(drive, "DOORS"),
                         dict(script_bytes(b"C:\\DOORS\\"), **{"RUNGAMES.BAT": OLD}))

    def test_fifty_rows(self):
        # A screen full of X, then eight questions: the clearing blanks all 50 rows, and the
        # 25 rows of the dialogue come down the screen with nothing scrolled.
        drive = self.screen_drive()
        for name in NAMES:
            drive.write("DOORS\\" + name, OLD)
        drive.write("FILL.TXT", fill_lines(80))
        drive.run(["VIDMODE 03 8X8 > SIZE.TXT", "TYPE FILL.TXT", "SET DROMIKA=C:\\DOORS\\",
                   stuff_keys(pause_tap() + "\\r" * 8), "UPDATER", record_errorlevel("run"),
                   dump_screen("S.BIN"), "VIDMODE 03 > NUL"])
        self.check_size(drive, "80x50")
        self.assertEqual(drive.errorlevels(), {"run": 0})
        screen = drive.screen("S.BIN")
        self.assertEqual((screen.columns, screen.height), (80, 50))
        self.assertEqual(screen.rows(), laid_out(dialogue(NAMES, ""), 50, 80))
        self.assertEqual(screen.cursor, (26, 1))
        self.assertEqual(files_in(drive, "DOORS"), script_bytes(b"C:\\DOORS\\"))

    @only_on("dosbox", "only DOSBox 0.74's S3 BIOS gives 132 columns for mode 55h: the qemu "
             "machine's video BIOS has no text mode wider than 80, DOSBox-X's machine here stays "
             "at 80x25")
    def test_132_columns(self):
        # A screen full of X: the clearing blanks columns 81 to 132 too, and the report line,
        # longer than 80 columns here, stays on one row.
        drive = self.screen_drive()
        drive.write("FILL.TXT", fill_lines(132))
        dromika = "C:\\DIRNAME1\\DIRNAME2\\DIRNAME3\\DIRNAME4\\DIRNAME5\\DIR12345\\NOWHERE\\"
        drive.run(["VIDMODE 55 > SIZE.TXT", "TYPE FILL.TXT", "SET DROMIKA=" + dromika,
                   "UPDATER < NUL", record_errorlevel("run"), dump_screen("S.BIN"),
                   "VIDMODE 03 > NUL"])
        self.check_size(drive, "132x25")
        self.assertEqual(drive.errorlevels(), {"run": 255})
        screen = drive.screen("S.BIN")
        self.assertEqual((screen.columns, screen.height), (132, 25))
        rows = screen.rows()
        self.assertEqual(rows[:2], [ANNOUNCEMENT, ""])
        self.assertRegex(rows[2], r"^Path not found in module UPDATER  at address "
                         r"[0-9A-F]{4}:[0-9A-F]{4}$")
        self.assertEqual(rows[3:], [""] * 22)


if __name__ == "__main__":
    unittest.main()
