"""UPDATER.COM's fatal error report and break report under DOSBox: real DOS refusals (no such
drive, no such directory, bad names, a directory in the way, input that ends, a printer that is
never ready), an answer over the serial line, Ctrl-C typed into an answer or into a pause, a
Ctrl-Break from the BIOS, the closing key prompt, the vectors put back, and a damaged BIOS key
ring."""

import re
import unittest

from dos_engine import dump_screen, ending_pause, pause_tap, stuff_keys
from engines import only_on, skip_on
from errorlevels import record_errorlevel
from qemu_dos import Step
from test_updater_pause import TICKS_A_SECOND, seconds_taken, timed
from test_updater_scripts import ANNOUNCEMENT, files_in, new_drive, script_bytes

PROMPT = "Overwrite This File? (Y/n) : "
KEY_PROMPT = "Hit any key to return to system"
OLD = b"kept as it was\r\n"
ADDRESS = "[0-9A-F]{4}:[0-9A-F]{4}"
# The closing key prompt throws keys away for its first five clock ticks; a key for its wait
# comes later than that.
CLOSING_TICKS = 9
# KEYS: the key for the closing prompt's wait, once the prompt has shown.
CLOSED = "\\v%s;\\w%d;x" % (KEY_PROMPT, CLOSING_TICKS)
# KEYS: the announcement's pause ended by a Shift tap, then wait for the question.
ASKED = pause_tap() + "\\vOverwrite This;"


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
            lines += ["SET DROMIKA=" + value, "CLS", ending_pause(), "UPDATER < NUL",
                      record_errorlevel(case_id),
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
        # One resident KEYS taps Shift every four ticks, ending both pauses; a second one would
        # load the second run higher.
        drive.run(["SET DROMIKA=C:\\NODIR\\", stuff_keys("\\w3;\\S\\R"), "UPDATER < NUL > R1.TXT",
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
        drive.install("CLOCK")
        # Keys typed ahead are discarded: only the key that comes 80 ticks (4.4 s) later ends
        # the wait, timed on the machine's own clock.
        drive.run(["SET DROMIKA=C:\\NODIR\\", "CLS"]
                  + timed("run", [stuff_keys("zz\\w80;x"), "UPDATER", record_errorlevel("run")])
                  + [dump_screen("S.BIN")])
        self.assertGreaterEqual(seconds_taken(drive)["run"], 80 / TICKS_A_SECOND)
        self.assertEqual(drive.errorlevels(), {"run": 255})
        screen = drive.screen("S.BIN")
        self.assertRegex(screen.row(3), report_pattern("Path not found"))
        self.assertEqual(screen.rows()[:6][3:], ["", KEY_PROMPT, ""])
        self.assertEqual(screen.cursor, (6, 1))


# MS-DOS 4.00 waits inside function 06h for a printer port that is never ready, for ever.
@only_on(("freedos", "msdos4"), "only the qemu machine has a printer device without a port "
         "(LPT2); DOSBox 0.74 takes LPT2 for a file, DOSBox-X's shell runs no program with it "
         "redirected")
class OutputToADevice(unittest.TestCase):
    def test_a_printer_that_is_never_ready(self):
        # The report goes to standard error, the console, once standard output has failed.
        drive = new_drive(self)
        drive.mkdir("DOORS")
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", "UPDATER < NUL > LPT2",
                   record_errorlevel("run"), dump_screen("S.BIN")])
        self.assertEqual(drive.errorlevels(), {"run": 255})
        rows = [row for row in drive.screen("S.BIN").rows() if row]
        self.assertEqual(len(rows), 1, rows)
        self.assertRegex(rows[0], report_pattern("Device unavailable"))
        self.assertEqual(files_in(drive, "DOORS"), {})


class EndOfInput(unittest.TestCase):
    def check_input_ends(self, drive, runs, timeout=60):
        """`runs`: (folder, where standard input comes from, what of the answer was read). Each
        run asks about the folder's RUNGAMES.BAT and ends with "Input past end of file"."""
        lines = []
        for folder, source, _ in runs:
            drive.write(folder + "\\RUNGAMES.BAT", OLD)
            lines += ["SET DROMIKA=C:\\%s\\" % folder, ending_pause(shows=None),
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
    @skip_on(("freedos", "msdos4"), "the qemu machine's AUX waits for a byte from COM1, and "
             "nothing comes there")
    def test_serial_device_ends(self):
        self.check_device_ends("AUX")


    # MS-DOS 4.00's AUX hands out a 00h byte at each BIOS timeout of COM1 (about 0.6 s) while
    # nothing comes; the program once took that for the end of its input.
    @only_on(("freedos", "msdos4"), "only the qemu machine's COM1 takes bytes from the host")
    def test_an_answer_over_the_serial_line_is_waited_for(self):
        drive = new_drive(self)
        drive.write("DOORS\\RUNGAMES.BAT", OLD)
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", ending_pause(), "UPDATER < AUX",
                   record_errorlevel("run"), dump_screen("S.BIN")],
                  steps=[Step(b"n\r", shows=PROMPT, ticks=36)])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        self.assertEqual(drive.screen("S.BIN").rows()[:5],
                         [ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!", PROMPT + "n", ""])
        self.assertEqual(files_in(drive, "DOORS"),
                         dict(script_bytes(b"C:\\DOORS\\"), **{"RUNGAMES.BAT": OLD}))


class Break(unittest.TestCase):
    def breaking_drive(self):
        drive = new_drive(self)
        drive.write("DOORS\\RUNGAMES.BAT", OLD)
        return drive

    def check_untouched(self, drive):
        self.assertEqual(files_in(drive, "DOORS"), {"RUNGAMES.BAT": OLD})

    def test_ctrl_c_in_an_answer_redirected_output(self):
        drive = self.breaking_drive()
        drive.run(["SET DROMIKA=C:\\DOORS\\", ending_pause("y\\cCn\\r", shows=None),
                   "UPDATER > OUT.TXT",
                   record_errorlevel("run")])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        self.assertEqual(drive.read("OUT.TXT"),
                         (ANNOUNCEMENT + "\r\n\r\nC:\\DOORS\\RUNGAMES.BAT Exists!\r\n" + PROMPT
                          + "y*Break*").encode())
        self.check_untouched(drive)

    def test_ctrl_c_on_the_console(self):
        drive = self.breaking_drive()
        # Typed ahead, the answer and the Ctrl-C outlast the pause, which a Shift tap ends.
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", "VECTORS V.TXT",
                   stuff_keys("y\\cC" + pause_tap() + CLOSED), "UPDATER", record_errorlevel("run"),
                   dump_screen("S.BIN"), "VECTORS V.TXT"])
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
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", "VECTORS V.TXT",
                   stuff_keys("\\w9;\\B" + CLOSED), "UPDATER", record_errorlevel("run"),
                   dump_screen("S.BIN"), "VECTORS V.TXT"])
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



class DamagedKeyRing(unittest.TestCase):
    """At its end UPDATER.COM takes the Ctrl-Break keys out of the BIOS keyboard buffer, a ring
    that four words of the BIOS data area describe (head 40:1A, tail 40:1C, bounds 40:80 and
    40:82). KEYRING runs it with those words damaged: a head or tail that is odd or lies outside
    the ring once made that walk, with interrupts off, go round for ever, or write over the BIOS
    data beside the ring. The program ends as usual and leaves a ring it cannot trust as it was;
    KEYRING says what it left and puts the words back."""

    # id, head, tail, start, end.
    CASES = [
        ("empty", 0x1E, 0x1E, 0x1E, 0x3E),
        ("oddtail", 0x1E, 0x21, 0x1E, 0x3E),
        ("pastend", 0x1E, 0x50, 0x1E, 0x3E),
        ("below", 0x10, 0x1E, 0x1E, 0x3E),
        ("oddhead", 0x1F, 0x1E, 0x1E, 0x3E),
        ("oddbound", 0x20, 0x23, 0x1F, 0x3F),
    ]

    def test_damaged_pointers_left_alone(self):
        drive = new_drive(self)
        drive.install("KEYRING")
        drive.install("BRKSET")
        # With BREAK on, FreeDOS reads the keyboard at every DOS call, and its own reads of
        # such a ring never end either; with it off only console calls do, and none comes
        # before KEYRING puts the words back.
        lines = ["BRKSET OFF"]
        for case_id, *words in self.CASES:
            drive.mkdir(case_id)
            lines += ["SET DROMIKA=C:\\%s\\" % case_id, ending_pause(shows=None),
                      "KEYRING %s UPDATER.COM < NUL > %s.OUT"
                      % (" ".join("%X" % word for word in words), case_id),
                      record_errorlevel(case_id)]
        drive.run(lines)
        levels = drive.errorlevels()
        for case_id, *words in self.CASES:
            with self.subTest(case_id):
                self.assertEqual(levels[case_id], 0)
                self.assertEqual(drive.read(case_id + ".OUT").decode("ascii"),
                                 "%s\r\n%s\r\n" % (ANNOUNCEMENT,
                                                     " ".join("%04X" % word for word in words)))
                self.assertEqual(files_in(drive, case_id), script_bytes(
                    b"C:\\%s\\" % case_id.encode()))


def word_read(reply):
    """The value in the monitor's reply to `xp /1hx ADDRESS`."""
    return int(reply.split()[-1], 16)


@only_on(("freedos", "msdos4"), "keys through the machine's keyboard controller need qemu's "
         "monitor; the DOSBox engines here take no input from the host")
class BreakFromTheKeyboard(unittest.TestCase):
    """Ctrl-C and Ctrl-Break as a keyboard gives them to the BIOS (a sendkey step), at the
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
        steps.append(Step("sendkey spc", shows=KEY_PROMPT, ticks=CLOSING_TICKS))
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

    # Answers from a file never wait, so a Ctrl-Break in the pause must be in hand by the first
    # question: qemu's Ctrl goes down first and ends the pause, its Break follows 100 ms later.
    # Each case: the scripts there, the rows below the announcement's, all eight written.
    FROM_A_FILE = [
        ("two-asked", ("RUNGAMES.BAT", "EXTR1.BAT"),
         ["", "C:\\DOORS\\RUNGAMES.BAT Exists!", PROMPT + "*Break*", ""], False),
        ("none-asked", (), ["", ""], True),
    ]

    def test_ctrl_break_in_the_pause_with_answers_from_a_file(self):
        for case_id, existing, rows, rewritten in self.FROM_A_FILE:
            with self.subTest(case_id):
                drive = new_drive(self)
                drive.mkdir("DOORS")
                for name in existing:
                    drive.write("DOORS\\" + name, OLD)
                drive.write("IN.TXT", b"y\ry\r")
                drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", "VECTORS V.TXT", "UPDATER < IN.TXT",
                           record_errorlevel("run"), dump_screen("S.BIN"), "VECTORS V.TXT"],
                          steps=[Step("sendkey ctrl-pause", shows=ANNOUNCEMENT, ticks=8)])
                self.assertEqual(drive.errorlevels(), {"run": 0})
                self.assertEqual(drive.screen("S.BIN").rows()[:len(rows) + 1],
                                 [ANNOUNCEMENT] + rows)
                self.assertEqual(files_in(drive, "DOORS"),
                                 script_bytes(b"C:\\DOORS\\") if rewritten
                                 else {name: OLD for name in existing})
                before, after = drive.read("V.TXT").decode().splitlines()
                self.assertEqual(before, after)


class BreakStaysInTheProgram(unittest.TestCase):
    """A Ctrl-Break that UPDATER.COM dealt with goes no further: the BIOS's break flag and its
    0000h key, which FreeDOS acts on at its next check, are gone when the program ends. The
    program after it writes to the console (a check on FreeDOS for every character) and must
    run to its end; DOS shows no ^C and asks nothing."""

    # id, BREAK, a question (RUNGAMES.BAT there), the keys.
    CASES = [
        ("on-pause", "ON", False, "\\w9;\\B"),
        ("off-pause", "OFF", False, "\\w9;\\B"),
        # The pause ended by a Shift tap; the break half a second after the question shows.
        ("on-question", "ON", True, ASKED + "\\w9;\\B\\w18;x"),
        ("off-question", "OFF", True, ASKED + "\\w9;\\B\\w18;x"),
        # A second Ctrl-Break is the key that the closing prompt waits for.
        ("on-closing", "ON", True, ASKED + "\\w9;\\B\\w18;\\B"),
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

    # id, DROMIKA, the text the pause follows, the last row the program leaves. No question
    # follows either pause, so nothing takes the Ctrl-C from the buffer; DOS would act on it
    # after the program ("^C", "Terminate batch file?", errorlevel 3).
    PAUSES = [
        ("report", "", "** FATAL ERROR **", "DROMIKA directory information not found in "
         "environmnet."),
        ("announce", "C:\\DOORS\\", "Creating RUNGAMES", ANNOUNCEMENT),
    ]

    def test_ctrl_c_in_a_pause_without_a_question(self):
        for case_id, dromika, shown, last in self.PAUSES:
            for setting in ("ON", "OFF"):
                with self.subTest(case_id, setting=setting):
                    drive = new_drive(self)
                    drive.install("QUITNO")
                    drive.install("BRKSET")
                    drive.mkdir("DOORS")
                    drive.run(["SET DROMIKA=" + dromika, "BRKSET " + setting, "CLS",
                               stuff_keys("\\v%s;\\w9;\\cC" % shown), "UPDATER",
                               record_errorlevel("run"), "QUITNO 6 2", "QUITNO 7",
                               record_errorlevel("next"), dump_screen("S.BIN")])
                    self.assertEqual(drive.errorlevels(), {"run": 0, "next": 7})
                    rows = [row for row in drive.screen("S.BIN").rows() if row]
                    self.assertEqual(rows[-2:], [last, "Error in input"])

    @only_on(("freedos", "msdos4"), "only qemu's keyboard controller gives a Ctrl-Break by hand")
    def test_ctrl_break_through_the_keyboard(self):
        for setting in ("ON", "OFF"):
            for question in (False, True):
                with self.subTest(setting=setting, question=question):
                    self.run_case(setting, question, steps=self.keyboard_steps(question))

    @only_on(("freedos", "msdos4"), "only qemu's keyboard controller gives a Ctrl-Break by hand")
    def test_ctrl_break_through_the_keyboard_in_the_report_pause(self):
        # Ctrl going down ends the 5-second pause, and with it the program; the Break comes
        # while Ctrl is still held (a step holds its keys two ticks), and must not reach DOS.
        for setting in ("ON", "OFF"):
            with self.subTest(setting=setting):
                drive = new_drive(self)
                drive.install("QUITNO")
                drive.install("BRKSET")
                drive.run(["SET DROMIKA=", "BRKSET " + setting, "CLS", "VECTORS V.TXT", "UPDATER",
                           record_errorlevel("run"), "VECTORS V.TXT", "QUITNO 6 2", "QUITNO 7",
                           record_errorlevel("next"), dump_screen("S.BIN")],
                          steps=[Step("sendkey ctrl-pause", shows="** FATAL ERROR **", ticks=9),
                                 Step("xp /1hx 0x46c", shows="Error in input")])
                self.assertEqual(drive.errorlevels(), {"run": 0, "next": 7})
                rows = [row for row in drive.screen("S.BIN").rows() if row]
                self.assertEqual(rows[-2:], [self.PAUSES[0][3], "Error in input"])
                before, after = drive.read("V.TXT").decode().splitlines()
                self.assertEqual(before, after)

    def keyboard_steps(self, question):
        if not question:
            return [Step("sendkey ctrl-pause", shows=ANNOUNCEMENT, ticks=9)]
        return [Step("sendkey ctrl-pause", shows=PROMPT.rstrip(), ticks=2),
                Step("sendkey x", shows=KEY_PROMPT, ticks=CLOSING_TICKS)]


if __name__ == "__main__":
    unittest.main()
