"""The overwrite dialogue of UPDATER.COM on DOS beyond the scenario table: the example typed ahead
with the screen's colours, CON named as input, output to NUL, a long answer wrapping, the BIOS's
own key codes, and the keys that the 5-second pause leaves waiting."""

import unittest

from dos_engine import dump_screen, ending_pause, pause_tap, stuff_keys
from errorlevels import record_errorlevel
from test_updater_pause import TICKS_A_SECOND, seconds_taken, timed
from test_updater_scripts import ANNOUNCEMENT, files_in, new_drive, script_bytes

PROMPT = "Overwrite This File? (Y/n) : "
OLD = b"old line that the new script must not leave behind\r\n" * 40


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
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", ending_pause("n\\rn,y\\ry\\r"), "UPDATER",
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
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", ending_pause("n\\rn,y\\ry\\r"),
                   "UPDATER < CON", record_errorlevel("run"), dump_screen("S.BIN")])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows(), EXAMPLE_ROWS + [""] * 15)
        self.assertEqual(screen.cursor, (11, 1))
        self.check_example_files(drive)

    def test_output_to_nul(self):
        # Keys from the console, every line to NUL: nothing reaches the screen.
        drive = example_drive(self)
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", ending_pause("n\\rn,y\\ry\\r", shows=None),
                   "UPDATER > NUL", record_errorlevel("run"), dump_screen("S.BIN")])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows(), [""] * 25)
        self.assertEqual(screen.cursor, (1, 1))
        self.check_example_files(drive)


class Scrolling(unittest.TestCase):

    def test_long_answer_wraps_after_column_80(self):
        # 55 characters after the 29 of the prompt: 51 on its row, 4 on the next; Enter puts
        # the cursor below the row it was pressed on. The keys come in groups the buffer holds,
        # the first once the question shows (a Shift tap ends the pause).
        drive = new_drive(self)
        drive.write("DOORS\\RUNGAMES.BAT", OLD)
        x15 = "x" * 15
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS",
                   stuff_keys(pause_tap() + "\\vOverwrite This;%s\\w9;%s\\w9;%s\\w9;xxxxxxxxxx\\r"
                              % (x15, x15, x15)),
                   "UPDATER", record_errorlevel("run"), dump_screen("S.BIN")])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows()[:6], [ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!",
                                             PROMPT + "x" * 51, "xxxx", ""])
        self.assertEqual(screen.cursor, (6, 1))
        self.assertEqual(files_in(drive, "DOORS"), script_bytes(b"C:\\DOORS\\"))


class Answers(unittest.TestCase):
    # What only the BIOS keyboard gives: the grey keys' E0h codes and a character above 127. The
    # answer rules and the editing keys are rows of tests/scenarios/table.py.
    # id, keys typed ahead (tools/keys.cpp syntax), the prompt row's text, kept or replaced.
    CASES = [
        ("grey-left-del", "x\\k4BE0\\k53E0n\\r", "n", True),
        ("char-224", "\\xE0\\r", "\u03b1", False),
    ]

    def test_answer_table(self):
        drive = new_drive(self)
        lines = []
        for number, (case_id, keys, _, _) in enumerate(self.CASES):
            directory = "A%d" % number
            drive.write(directory + "\\RUNGAMES.BAT", OLD)
            lines += ["SET DROMIKA=C:\\%s\\" % directory, "CLS", ending_pause(keys), "UPDATER",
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


class MissingVariable(unittest.TestCase):

    def test_pause_keeps_the_keys_typed_before_it(self):
        # The 5-second pause neither ends early for the keys waiting in the buffer nor takes
        # them: the next run's question receives them.
        drive = new_drive(self)
        drive.install("CLOCK")
        drive.write("DOORS\\RUNGAMES.BAT", OLD)
        drive.run(timed("both", [stuff_keys("n\\r"), "UPDATER", "SET DROMIKA=C:\\DOORS\\",
                                 "UPDATER", record_errorlevel("second")])
                  + [dump_screen("S.BIN")])
        self.assertEqual(drive.errorlevels(), {"second": 0})
        # Both pauses, on the machine's clock; each may end up to a tick early.
        self.assertGreaterEqual(seconds_taken(drive)["both"],
                                (5 * 182 // 10 + 2 * 182 // 10 - 2) / TICKS_A_SECOND)
        self.assertEqual(drive.screen("S.BIN").row(4), PROMPT + "n")
        self.assertEqual(drive.read("DOORS\\RUNGAMES.BAT"), OLD)


if __name__ == "__main__":
    unittest.main()
