"""UPDATER.COM's fatal error report and break report under DOSBox: real DOS refusals (no such
drive, no such directory, bad names, a directory in the way, input that ends), Ctrl-C typed into
an answer, a Ctrl-Break from the BIOS, the closing key prompt, and the vectors put back."""

import re
import unittest

from dosbox import dump_screen, only_on, record_errorlevel, skip_on, stuff_keys
from freedos import Step
from test_updater_scripts import ANNOUNCEMENT, files_in, new_drive, script_bytes

PROMPT = "Overwrite This File? (Y/n) : "
KEY_PROMPT = "Hit any key to return to system"
OLD = b"kept as it was\r\n"
ADDRESS = "[0-9A-F]{4}:[0-9A-F]{4}"


# The address is the code segment, which moves with the program's load address (the
# environment before it), and the offset of the failing statement, which does not.
def report_pattern(message):
    return "^%s in module UPDATER  at address [0-9A-F]{4}:([0-9A-F]{4})$" % re.escape(message)


class Refusals(unittest.TestCase):
    # id, DROMIKA, message. Standard input is NUL, so no key prompt follows the report.
    CASES = [
        ("nodrive", "Q:\\X\\", "Device unavailable"),
        ("nodir", "C:\\NODIR\\", "Path not found"),
        ("longname", "C:\\LONGDIRECTORY\\", "Path not found"),
        ("plus", "C:\\A+B\\", "Bad file name"),
        ("semi", "C:\\DOORS;OLD\\", "Bad file name"),
        ("colon", "C:\\A:B\\", "Bad file name"),
        ("uproot", "C:\\..\\", "Bad file name"),
        ("wildcard", "C:\\D*\\", "Bad file name"),
        ("dirinway", "C:\\BLOCKED\\", "Path/File access error"),
    ]

    def test_report_line_and_errorlevel(self):
        drive = new_drive(self)
        # A directory that exists only under its long host name (a file in it, as DOSBox-X
        # makes empty directories with MD), and one named like a script.
        drive.write("LONGDIRECTORY\\NOTE.TXT", "note\r\n")
        drive.mkdir("BLOCKED\\RUNGAMES.BAT")
        drive.mkdir("DOORS")
        lines = ["VECTORS V.TXT"]
        for case_id, value, _ in self.CASES:
            lines += ["SET DROMIKA=" + value, "CLS", "UPDATER < NUL", record_errorlevel(case_id),
                      dump_screen(case_id + ".BIN"), "VECTORS V.TXT"]
        drive.run(lines, timeout=180)
        levels = drive.errorlevels()
        addresses = {}
        for case_id, _, message in self.CASES:
            with self.subTest(case_id):
                self.assertEqual(levels[case_id], 255)
                screen = drive.screen(case_id + ".BIN")
                self.assertEqual(screen.rows()[:2], [ANNOUNCEMENT, ""])
                match = re.match(report_pattern(message), screen.row(3))
                self.assertTrue(match, screen.row(3))
                addresses.setdefault(message, set()).add(match.group(1))
                self.assertEqual(screen.rows()[3:], [""] * 22)
                self.assertEqual(screen.cursor, (4, 1))
        # The checks before the search (drive, names), the wildcard check before the opening,
        # and the opening itself are three statements, each always failing in one place.
        search = addresses["Device unavailable"]
        opening = addresses["Path not found"]
        self.assertEqual(len(search), 1)
        self.assertEqual(len(opening), 1)
        self.assertNotEqual(search, opening)
        self.assertEqual(addresses["Path/File access error"], opening)
        self.assertEqual(len(addresses["Bad file name"]), 2)
        self.assertLess(search, addresses["Bad file name"])
        # Nothing was created anywhere, and every run put the vectors back.
        self.assertFalse(drive.exists("NODIR"))
        self.assertFalse(drive.exists("LONGDIRE.CTO"))
        self.assertEqual(files_in(drive, "DOORS"), {})
        vectors = drive.read("V.TXT").decode().splitlines()
        self.assertEqual(len(vectors), len(self.CASES) + 1)
        self.assertEqual(len(set(vectors)), 1, vectors)

    def test_same_statement_same_address(self):
        drive = new_drive(self)
        drive.run(["SET DROMIKA=C:\\NODIR\\", "UPDATER < NUL > R1.TXT",
                   "UPDATER < NUL > R2.TXT", record_errorlevel("second")])
        self.assertEqual(drive.errorlevels(), {"second": 255})
        first = drive.read("R1.TXT")
        self.assertEqual(first, drive.read("R2.TXT"))
        text = first.decode("ascii")
        self.assertRegex(text, "^%s\r\n\r\nPath not found in module UPDATER  at address %s\r\n$"
                         % (re.escape(ANNOUNCEMENT), ADDRESS))


class ClosingOnTheConsole(unittest.TestCase):
    def test_key_prompt_after_a_report(self):
        drive = new_drive(self)
        # Keys typed ahead are discarded: only the key that comes 80 ticks (4.4 s) later ends
        # the wait.
        drive.run(["SET DROMIKA=C:\\NODIR\\", "CLS", stuff_keys("zz\\w80;x"), "UPDATER",
                   record_errorlevel("run"), dump_screen("S.BIN")])
        self.assertGreater(drive.seconds, 4.0)
        self.assertEqual(drive.errorlevels(), {"run": 255})
        screen = drive.screen("S.BIN")
        self.assertRegex(screen.row(3), report_pattern("Path not found"))
        self.assertEqual(screen.rows()[:6][3:], ["", KEY_PROMPT, ""])
        self.assertEqual(screen.cursor, (6, 1))


class EndOfInput(unittest.TestCase):
    def check_input_ends(self, drive, runs, timeout=60):
        """`runs`: (folder, where standard input comes from, what of the answer was read). Each
        run asks about the folder's RUNGAMES.BAT and ends with "Input past end of file"."""
        lines = []
        for folder, source, _ in runs:
            drive.write(folder + "\\RUNGAMES.BAT", OLD)
            lines += ["SET DROMIKA=C:\\%s\\" % folder,
                      "UPDATER < %s > %s.OUT" % (source, folder), record_errorlevel(folder)]
        drive.run(lines, timeout=timeout)
        self.assertEqual(drive.errorlevels(), {folder: 255 for folder, _, _ in runs})
        for folder, _, typed in runs:
            with self.subTest(folder):
                self.assertRegex(
                    drive.read(folder + ".OUT").decode("ascii"),
                    "^%s\r\n\r\n%s Exists!\r\n%s\r\nInput past end of file in module "
                    "UPDATER  at address %s\r\n$" % (re.escape(ANNOUNCEMENT),
                                                    re.escape("C:\\%s\\RUNGAMES.BAT" % folder),
                                                    re.escape(PROMPT + typed), ADDRESS))
                # The entry in hand and the later ones are untouched.
                self.assertEqual(files_in(drive, folder), {"RUNGAMES.BAT": OLD})

    def test_input_past_end_of_file(self):
        drive = new_drive(self)
        # An empty file and one that ends mid-answer are rows of tests/scenarios/table.py.
        drive.write("LF.TXT", b"n\n")
        self.check_input_ends(drive, [("LF", "LF.TXT", "n")])

    # A device name with any extension is the device, so the folder and output get other names.
    def check_device_ends(self, device):
        self.check_input_ends(new_drive(self), [(device + "X", device, "")], timeout=30)

    # DOSBox 0.74's NUL hands out 00h bytes without end where DOS's NUL gives none: the NUL
    # device has ended before its first byte.
    def test_nul_device_has_nothing_to_send(self):
        self.check_device_ends("NUL")

    # DOSBox 0.74's printer devices give 00h bytes too: from a device that is the end.
    @skip_on("dosbox-x", "DOSBox-X's shell does not run a program whose input is LPT1")
    def test_printer_device_ends(self):
        self.check_device_ends("LPT1")

    @skip_on("dosbox-x", "DOSBox-X aborts (RuntimeError: unreachable) when a program reads AUX")
    @skip_on("freedos", "FreeDOS's AUX waits for a byte from COM1, and nothing is attached there")
    def test_serial_device_ends(self):
        self.check_device_ends("AUX")


class Break(unittest.TestCase):
    def breaking_drive(self):
        drive = new_drive(self)
        drive.write("DOORS\\RUNGAMES.BAT", OLD)
        return drive

    def check_untouched(self, drive):
        self.assertEqual(files_in(drive, "DOORS"), {"RUNGAMES.BAT": OLD})

    def test_ctrl_c_in_an_answer_redirected_output(self):
        drive = self.breaking_drive()
        drive.run(["SET DROMIKA=C:\\DOORS\\", stuff_keys("y\\cCn\\r"), "UPDATER > OUT.TXT",
                   record_errorlevel("run")])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        self.assertEqual(drive.read("OUT.TXT"),
                         (ANNOUNCEMENT + "\r\n\r\nC:\\DOORS\\RUNGAMES.BAT Exists!\r\n" + PROMPT
                          + "y*Break*").encode())
        self.check_untouched(drive)

    def test_ctrl_c_on_the_console(self):
        drive = self.breaking_drive()
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", "VECTORS V.TXT", stuff_keys("y\\cC\\w80;x"),
                   "UPDATER", record_errorlevel("run"), dump_screen("S.BIN"), "VECTORS V.TXT"])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows()[:6],
                         [ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!",
                          PROMPT + "y*Break*", KEY_PROMPT, ""])
        self.assertEqual(screen.cursor, (6, 1))
        self.check_untouched(drive)
        before, after = drive.read("V.TXT").decode().splitlines()
        self.assertEqual(before, after)

    def test_ctrl_break_in_the_pause_ends_the_run_at_the_question(self):
        drive = self.breaking_drive()
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", "VECTORS V.TXT", stuff_keys("\\w9;\\B\\w80;x"),
                   "UPDATER", record_errorlevel("run"), dump_screen("S.BIN"), "VECTORS V.TXT"])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows()[:6],
                         [ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!",
                          PROMPT + "*Break*", KEY_PROMPT, ""])
        self.check_untouched(drive)
        before, after = drive.read("V.TXT").decode().splitlines()
        self.assertEqual(before, after)

    def test_ctrl_break_without_a_question_changes_nothing(self):
        drive = new_drive(self)
        drive.mkdir("DOORS")
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", stuff_keys("\\w9;\\B"), "UPDATER",
                   record_errorlevel("run"), dump_screen("S.BIN")])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        self.assertEqual(drive.screen("S.BIN").rows(), [ANNOUNCEMENT] + [""] * 24)
        self.assertEqual(files_in(drive, "DOORS"), script_bytes(b"C:\\DOORS\\"))



def word_read(reply):
    """The value in the monitor's reply to `xp /1hx ADDRESS`."""
    return int(reply.split()[-1], 16)


@only_on(("freedos", "msdos4"), "keys through the machine's keyboard controller need qemu's monitor; the "
         "DOSBox engines here take no input from the host")
class BreakFromTheKeyboard(unittest.TestCase):
    """Ctrl-C and Ctrl-Break as a keyboard gives them to the BIOS (qemu's sendkey), at the
    question and during the 2-second pause. During the pause the key goes down two ticks
    after the announcement shows; the key ends the pause, so the question comes before its 36
    ticks are over."""
    PAUSE_TICKS = 36

    def run_with_key(self, key, in_the_pause):
        drive = new_drive(self)
        drive.write("DOORS\\RUNGAMES.BAT", OLD)
        if in_the_pause:
            steps = [Step("xp /1hx 0x46c", shows=ANNOUNCEMENT), Step("sendkey " + key, ticks=2),
                     Step("xp /1hx 0x46c", shows=PROMPT)]
        else:
            steps = [Step("sendkey " + key, shows=PROMPT)]
        steps.append(Step("sendkey spc", shows=KEY_PROMPT))
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", "VECTORS V.TXT", "UPDATER",
                   record_errorlevel("run"), dump_screen("S.BIN"), "VECTORS V.TXT"], steps=steps)
        self.assertEqual(drive.errorlevels(), {"run": 0})
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows()[:6],
                         [ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!", PROMPT + "*Break*",
                          KEY_PROMPT, ""])
        self.assertEqual(files_in(drive, "DOORS"), {"RUNGAMES.BAT": OLD})
        before, after = drive.read("V.TXT").decode().splitlines()
        self.assertEqual(before, after)
        if in_the_pause:
            shown, asked = word_read(drive.replies[0]), word_read(drive.replies[2])
            self.assertLess((asked - shown) & 0xFFFF, self.PAUSE_TICKS)

    def test_ctrl_c_at_the_question(self):
        self.run_with_key("ctrl-c", in_the_pause=False)

    def test_ctrl_c_in_the_pause(self):
        self.run_with_key("ctrl-c", in_the_pause=True)

    def test_ctrl_break_at_the_question(self):
        self.run_with_key("ctrl-pause", in_the_pause=False)

    def test_ctrl_break_in_the_pause(self):
        self.run_with_key("ctrl-pause", in_the_pause=True)


class BreakStaysInTheProgram(unittest.TestCase):
    """A Ctrl-Break that UPDATER.COM dealt with goes no further: the BIOS's break flag and its
    0000h key, which FreeDOS acts on at its next check, are gone when the program ends. The
    program after it writes to the console (a check on FreeDOS for every character) and must
    run to its end; DOS shows no ^C and asks nothing."""

    # id, BREAK, a question (RUNGAMES.BAT there), the keys.
    CASES = [
        ("on-pause", "ON", False, "\\w9;\\B"),
        ("off-pause", "OFF", False, "\\w9;\\B"),
        ("on-question", "ON", True, "\\w45;\\B\\w18;x"),
        ("off-question", "OFF", True, "\\w45;\\B\\w18;x"),
        # A second Ctrl-Break is the key that the closing prompt waits for.
        ("on-closing", "ON", True, "\\w45;\\B\\w18;\\B"),
    ]

    def run_case(self, setting, question, keys=None, steps=()):
        drive = new_drive(self)
        drive.install("QUITNO")
        drive.install("BRKSET")
        drive.mkdir("DOORS")
        if question:
            drive.write("DOORS\\RUNGAMES.BAT", OLD)
        lines = ["SET DROMIKA=C:\\DOORS\\", "BRKSET " + setting, "CLS", "VECTORS V.TXT"]
        lines += [stuff_keys(keys)] if keys else []
        lines += ["UPDATER", record_errorlevel("run"), "VECTORS V.TXT", "QUITNO 6 2",
                  "QUITNO 7", record_errorlevel("next"), dump_screen("S.BIN")]
        drive.run(lines, steps=steps)
        self.assertEqual(drive.errorlevels(), {"run": 0, "next": 7})
        rows = [row for row in drive.screen("S.BIN").rows() if row]
        self.assertEqual(rows[-1], "Error in input")
        self.assertEqual(rows[-2], KEY_PROMPT if question else ANNOUNCEMENT)
        before, after = drive.read("V.TXT").decode().splitlines()
        self.assertEqual(before, after)
        self.assertTrue(before.endswith("BREAK=" + setting), before)

    def test_ctrl_break_from_the_bios(self):
        for case_id, setting, question, keys in self.CASES:
            with self.subTest(case_id):
                self.run_case(setting, question, keys)

    @only_on(("freedos", "msdos4"), "only qemu's keyboard controller gives a Ctrl-Break by hand")
    def test_ctrl_break_through_the_keyboard(self):
        for setting in ("ON", "OFF"):
            for question in (False, True):
                with self.subTest(setting=setting, question=question):
                    self.run_case(setting, question, steps=self.keyboard_steps(question))

    def keyboard_steps(self, question):
        if not question:
            return [Step("sendkey ctrl-pause", shows=ANNOUNCEMENT, ticks=9)]
        return [Step("sendkey ctrl-pause", shows=PROMPT.rstrip(), ticks=2),
                Step("sendkey x", shows=KEY_PROMPT, ticks=5)]


if __name__ == "__main__":
    unittest.main()
