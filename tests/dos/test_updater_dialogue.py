"""The overwrite dialogue of UPDATER.COM on DOS: keys typed ahead into the BIOS buffer, screen
rows read back from video memory, answers from redirected input, CON named as input, output to
NUL, and the report for a missing DROMIKA."""

import unittest

from dosbox import dump_screen, record_errorlevel, stuff_keys
from test_updater_scripts import (ANNOUNCEMENT, CRLF, SCRIPT_NAMES, files_in, new_drive,
                                  script_bytes)

PROMPT = "Overwrite This File? (Y/n) : "
OLD = b"old line that the new script must not leave behind\r\n" * 40
MISSING_REPORT = ["** FATAL ERROR **",
                  "Unable to create: RUNGAMES.BAT and required Upload Batch Files.",
                  "DROMIKA directory information not found in environmnet."]


def example_drive(test):
    """C:\\DOORS\\ holding only RUNGAMES.BAT and EXTRH.BAT, as in the dialogue example."""
    drive = new_drive(test)
    drive.write("DOORS\\RUNGAMES.BAT", OLD)
    drive.write("DOORS\\EXTRH.BAT", OLD)
    return drive


EXAMPLE_ROWS = [ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!", PROMPT + "n", "",
                "C:\\DOORS\\EXTRH.BAT Exists!", PROMPT + "n,y", "", "Redo from start",
                PROMPT + "y"]


class Example(unittest.TestCase):
    def check_example_files(self, drive):
        expected = script_bytes(b"C:\\DOORS\\")
        expected["RUNGAMES.BAT"] = OLD
        self.assertEqual(files_in(drive, "DOORS"), expected)

    def test_typed_ahead(self):
        drive = example_drive(self)
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", stuff_keys("n\\rn,y\\ry\\r"), "UPDATER",
                   record_errorlevel("run"), dump_screen("S.BIN")])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows(), EXAMPLE_ROWS + [""] * 15)
        self.assertEqual(screen.cursor, (11, 1))
        self.assertEqual(screen.attributes, bytes([7]) * 2000)
        self.check_example_files(drive)

    def test_console_named_as_input(self):
        # CON as standard input is the console: keys typed ahead answer, the screen shows all.
        drive = example_drive(self)
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", stuff_keys("n\\rn,y\\ry\\r"),
                   "UPDATER < CON", record_errorlevel("run"), dump_screen("S.BIN")])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows(), EXAMPLE_ROWS + [""] * 15)
        self.assertEqual(screen.cursor, (11, 1))
        self.check_example_files(drive)

    def test_output_to_nul(self):
        # Keys from the console, every line to NUL: nothing reaches the screen.
        drive = example_drive(self)
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", stuff_keys("n\\rn,y\\ry\\r"),
                   "UPDATER > NUL", record_errorlevel("run"), dump_screen("S.BIN")])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows(), [""] * 25)
        self.assertEqual(screen.cursor, (1, 1))
        self.check_example_files(drive)

    def test_redirected_input_and_output(self):
        drive = example_drive(self)
        # LF changes nothing; each answer ends at its CR.
        drive.write("ANS.TXT", b"n\r\nn,y\r\ny\r\n")
        drive.run(["SET DROMIKA=C:\\DOORS\\", "UPDATER < ANS.TXT > OUT.TXT",
                   record_errorlevel("run")])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        self.assertEqual(drive.read("OUT.TXT"),
                         b"".join(row.encode() + CRLF for row in EXAMPLE_ROWS))
        self.check_example_files(drive)

    def test_redirected_input_shown_on_the_screen(self):
        drive = example_drive(self)
        drive.write("ANS.TXT", b"n\rn,y\ry\r")
        drive.run(["SET DROMIKA=C:\\DOORS\\", "UPDATER < ANS.TXT", record_errorlevel("run"),
                   dump_screen("S.BIN")])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows()[:11], EXAMPLE_ROWS + [""])
        self.assertEqual(screen.cursor, (11, 1))
        self.check_example_files(drive)


class Scrolling(unittest.TestCase):
    def test_rows_1_to_24_scroll_and_row_25_stays_blank(self):
        # Eight questions take 24 rows after the announcement: the screen scrolls twice.
        drive = new_drive(self)
        for name in SCRIPT_NAMES:
            drive.write("DOORS\\" + name, OLD)
        # Seven answers fit the BIOS buffer ahead; the eighth comes later.
        keys = "n\\r" * 7 + "\\w60;n\\r"
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", stuff_keys(keys), "UPDATER",
                   record_errorlevel("run"), dump_screen("S.BIN")])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        lines = [ANNOUNCEMENT]
        for name in SCRIPT_NAMES:
            lines += ["", "C:\\DOORS\\%s Exists!" % name, PROMPT + "n"]
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows(), lines[2:] + ["", ""])
        self.assertEqual(screen.cursor, (24, 1))
        self.assertEqual(screen.attributes, bytes([7]) * 2000)
        self.assertEqual(files_in(drive, "DOORS"), {name: OLD for name in SCRIPT_NAMES})

    def test_long_answer_wraps_after_column_80(self):
        # 55 characters after the 29 of the prompt: 51 on its row, 4 on the next; Enter puts
        # the cursor below the row it was pressed on. The keys come in groups the buffer holds.
        drive = new_drive(self)
        drive.write("DOORS\\RUNGAMES.BAT", OLD)
        x15 = "x" * 15
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS",
                   stuff_keys("\\w40;%s\\w9;%s\\w9;%s\\w9;xxxxxxxxxx\\r" % (x15, x15, x15)),
                   "UPDATER", record_errorlevel("run"), dump_screen("S.BIN")])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows()[:6], [ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!",
                                             PROMPT + "x" * 51, "xxxx", ""])
        self.assertEqual(screen.cursor, (6, 1))
        self.assertEqual(files_in(drive, "DOORS"), script_bytes(b"C:\\DOORS\\"))


class Answers(unittest.TestCase):
    # id, keys typed ahead (tools/keys.cpp syntax), the prompt row's text, kept or replaced.
    CASES = [
        ("enter", "\\r", "", False),
        ("y", "y\\r", "y", False),
        ("Y", "Y\\r", "Y", False),
        ("yes", "yes\\r", "yes", False),
        ("n", "n\\r", "n", True),
        ("N", "N\\r", "N", True),
        ("blanks-n", "\\s\\s\\sn\\s\\s\\r", "   n", True),
        ("no", "no\\r", "no", False),
        ("NO", "NO\\r", "NO", False),
        ("x", "x\\r", "x", False),
        ("quoted-n", '"n"\\r', '"n"', True),
        ("quoted-blank-n", '"\\sn"\\r', '" n"', False),
        ("open-quote-n", '"n\\r', '"n', True),
        # Keys with extended codes, plain (00h) and grey (E0h), and their effect on the line.
        ("left-del", "x\\k4B00\\k5300n\\r", "n", True),
        ("grey-left-del", "x\\k4BE0\\k53E0n\\r", "n", True),
        ("home-del-end", "yn\\k4700\\k5300\\k4F00\\r", "n", True),
        ("home-ins", "x\\k4700\\k5200n\\r", "nx", False),
        ("f1-f11-up", "\\k3B00n\\k8500\\k4800\\r", "n", True),
        ("ctrl-left-ctrl-end", "ab\\scd\\k7300\\k7500n\\r", "ab n", False),
        ("char-224", "\\xE0\\r", "\u03b1", False),
        ("tab", "a\\tn\\r", "a       n", False),
        ("backspace", "nx\\b\\r", "n", True),
        ("esc", "yy\\en\\r", "n", True),
    ]

    def test_answer_table(self):
        drive = new_drive(self)
        lines = []
        for number, (case_id, keys, _, _) in enumerate(self.CASES):
            directory = "A%d" % number
            drive.write(directory + "\\RUNGAMES.BAT", OLD)
            lines += ["SET DROMIKA=C:\\%s\\" % directory, "CLS", stuff_keys(keys), "UPDATER",
                      record_errorlevel(directory), dump_screen(directory + ".BIN")]
        drive.run(lines, timeout=300)
        levels = drive.errorlevels()
        for number, (case_id, _, shown, kept) in enumerate(self.CASES):
            directory = "A%d" % number
            with self.subTest(case_id):
                self.assertEqual(levels[directory], 0)
                screen = drive.screen(directory + ".BIN")
                self.assertEqual(screen.rows()[:5],
                                 [ANNOUNCEMENT, "", "C:\\%s\\RUNGAMES.BAT Exists!" % directory,
                                  (PROMPT + shown).rstrip(), ""])
                self.assertEqual(screen.cursor, (5, 1))
                expected = script_bytes(b"C:\\%s\\" % directory.encode())
                if kept:
                    expected["RUNGAMES.BAT"] = OLD
                self.assertEqual(files_in(drive, directory), expected)

    def test_refused_lines_ask_again(self):
        drive = new_drive(self)
        drive.write("R1\\RUNGAMES.BAT", OLD)
        drive.write("R2\\RUNGAMES.BAT", OLD)
        drive.run(["SET DROMIKA=C:\\R1\\", "CLS", stuff_keys("n,n\\rn\\r"), "UPDATER",
                   dump_screen("R1.BIN"),
                   "SET DROMIKA=C:\\R2\\", "CLS", stuff_keys('"n"x\\r\\r'), "UPDATER",
                   dump_screen("R2.BIN")])
        for directory, refused, answer, kept in (("R1", "n,n", "n", True),
                                                 ("R2", '"n"x', "", False)):
            with self.subTest(directory):
                screen = drive.screen(directory + ".BIN")
                self.assertEqual(screen.rows()[:8],
                                 [ANNOUNCEMENT, "", "C:\\%s\\RUNGAMES.BAT Exists!" % directory,
                                  PROMPT + refused, "", "Redo from start",
                                  (PROMPT + answer).rstrip(), ""])
                expected = script_bytes(b"C:\\%s\\" % directory.encode())
                if kept:
                    expected["RUNGAMES.BAT"] = OLD
                self.assertEqual(files_in(drive, directory), expected)


class MissingVariable(unittest.TestCase):
    def test_report_on_the_screen(self):
        drive = new_drive(self)
        drive.write("DOORS\\RUNGAMES.BAT", OLD)
        # Unset, set empty, and only a longer name that begins with DROMIKA.
        drive.run(["SET DROMIKA=", "CLS", "ECHO earlier", "UPDATER", record_errorlevel("unset"),
                   dump_screen("UNSET.BIN"),
                   "SET DROMIKAX=C:\\DOORS\\", "CLS", "UPDATER", record_errorlevel("longer"),
                   dump_screen("LONGER.BIN")])
        self.assertEqual(drive.errorlevels(), {"unset": 0, "longer": 0})
        for name in ("UNSET.BIN", "LONGER.BIN"):
            with self.subTest(name):
                screen = drive.screen(name)
                self.assertEqual(screen.rows(), MISSING_REPORT + [""] * 22)
                self.assertEqual(screen.cursor, (4, 1))
        self.assertEqual(files_in(drive, "DOORS"), {"RUNGAMES.BAT": OLD})

    def test_report_redirected_with_its_bell(self):
        drive = new_drive(self)
        drive.run(["UPDATER > OUT.TXT", record_errorlevel("run")])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        self.assertEqual(drive.read("OUT.TXT"),
                         b"\a" + b"".join(row.encode() + CRLF for row in MISSING_REPORT))

    def test_pause_keeps_the_keys_typed_before_it(self):
        # The 5-second pause neither ends early for the keys waiting in the buffer nor takes
        # them: the next run's question receives them.
        drive = new_drive(self)
        drive.write("DOORS\\RUNGAMES.BAT", OLD)
        drive.run([stuff_keys("n\\r"), "UPDATER", "SET DROMIKA=C:\\DOORS\\", "UPDATER",
                   record_errorlevel("second"), dump_screen("S.BIN")])
        elapsed = drive.seconds
        self.assertEqual(drive.errorlevels(), {"second": 0})
        self.assertGreaterEqual(elapsed, 5 + 2 - 0.5)
        self.assertEqual(drive.screen("S.BIN").row(4), PROMPT + "n")
        self.assertEqual(drive.read("DOORS\\RUNGAMES.BAT"), OLD)


if __name__ == "__main__":
    unittest.main()
