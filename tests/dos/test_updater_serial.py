"""UPDATER.COM answered over a serial line, as a remote sysop does (`UPDATER < AUX`, with the
output on the local screen or on the line too): each byte from the line is the key with that
code, so a Ctrl-C byte breaks off the run and a Ctrl-S byte is a character of the answer, not
DOS's pause of the output; a Ctrl-Break at the local keyboard ends the wait for the line as it
ends the wait for a key. Bytes come from the qemu machine's COM1 (qemu_dos.Step with bytes)."""

import unittest

from engines import only_on
from errorlevels import record_errorlevel
from qemu_dos import Step
from test_updater_reports import OLD, PROMPT
from dos_engine import dump_screen
from test_updater_scripts import ANNOUNCEMENT, files_in, new_drive, script_bytes

ASKED = "C:\\DOORS\\RUNGAMES.BAT Exists!"
# Shown on the local screen before the run whose output goes to the line.
MARK = "over the line"
# A wait after the run, by the machine's clock, for the steps that come after the program has
# ended (WAITKEY's longest wait for a key; no key comes).
AFTER_RUN = "WAITKEY W.TXT 36"


def line_drive(test):
    drive = new_drive(test)
    drive.install("WAITKEY")
    drive.write("DOORS\\RUNGAMES.BAT", OLD)
    return drive


def replaced():
    return script_bytes(b"C:\\DOORS\\")


def kept():
    return dict(replaced(), **{"RUNGAMES.BAT": OLD})


@only_on(("freedos", "msdos4"), "only the qemu machine's COM1 takes bytes from the host")
class AnswersOverTheLine(unittest.TestCase):
    def run_line(self, drive, commands, steps):
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", "VECTORS V.TXT"] + commands + [
                   record_errorlevel("run"), dump_screen("S.BIN"), "VECTORS V.TXT", AFTER_RUN],
                  steps=steps)
        self.assertEqual(drive.errorlevels(), {"run": 0})
        before, after = drive.read("V.TXT").decode().splitlines()
        self.assertEqual(before, after)

    # id, the bytes from the line once the question shows, the answer row, the scripts after.
    # The question waits while nothing comes, so the bytes come 2 ticks after it shows.
    CASES = [
        ("ctrl-c", b"y\x03n\r", PROMPT + "y*Break*", {"RUNGAMES.BAT": OLD}),
        ("ctrl-c-first", b"\x03", PROMPT + "*Break*", {"RUNGAMES.BAT": OLD}),
        # Ctrl-S is taken into the line as a character: "n" and Ctrl-S is no "n".
        ("ctrl-s", b"n\x13\r", PROMPT + "n\x13", replaced()),
        ("ctrl-s-alone", b"\x13n\r", PROMPT + "\x13n", replaced()),
        ("ctrl-p", b"n\x10\r", PROMPT + "n\x10", replaced()),
        ("plain", b"n\r", PROMPT + "n", kept()),
    ]

    def test_bytes_from_the_line_are_keys(self):
        for case_id, sent, row, scripts in self.CASES:
            with self.subTest(case_id):
                drive = line_drive(self)
                self.run_line(drive, ["UPDATER < AUX"], [Step(sent, shows=PROMPT, ticks=2)])
                rows = drive.screen("S.BIN").rows()
                self.assertEqual(rows[:4], [ANNOUNCEMENT, "", ASKED, row])
                # No key prompt: standard input is not the console.
                self.assertEqual(rows[4], "")
                self.assertEqual(files_in(drive, "DOORS"), scripts)

    # The bytes that come while the announcement's pause runs (36 ticks after the mark, some 2 s
    # of the 4 s that the start and the pause take) and wait in COM1 for the question, and the
    # scripts after.
    DURING_THE_PAUSE = [
        ("ctrl-c", b"y\x03n\r", {"RUNGAMES.BAT": OLD}),
        ("ctrl-s", b"\x13n\r", replaced()),
        ("plain", b"n\r", kept()),
    ]

    def test_output_on_the_line_too(self):
        for case_id, sent, scripts in self.DURING_THE_PAUSE:
            with self.subTest(case_id):
                drive = line_drive(self)
                self.run_line(drive, ["ECHO " + MARK, "UPDATER < AUX > AUX"],
                              [Step(sent, shows=MARK, ticks=36)])
                self.assertEqual(files_in(drive, "DOORS"), scripts)

    # Ctrl-Break at the local keyboard 2 ticks after the question shows; the line sends an
    # answer 4 ticks later, which nobody may take.
    def test_ctrl_break_ends_the_wait_for_the_line(self):
        drive = line_drive(self)
        self.run_line(drive, ["UPDATER < AUX"],
                      [Step("sendkey ctrl-pause", shows=PROMPT, ticks=2), Step(b"y\r", ticks=4)])
        self.assertEqual(drive.screen("S.BIN").rows()[:5],
                         [ANNOUNCEMENT, "", ASKED, PROMPT + "*Break*", ""])
        self.assertEqual(files_in(drive, "DOORS"), {"RUNGAMES.BAT": OLD})

    # After CTTY AUX, FreeDOS leaves the handles of AUX a plain device, so the program reads and
    # writes the line; MS-DOS 4.00 marks them as the console (dos-engines.md). The bytes come in
    # the announcement's pause, as above.
    @only_on("freedos", "after CTTY AUX, MS-DOS 4.00's handles are the console, and the program "
             "works on the local screen and keyboard")
    def test_under_ctty_aux(self):
        for case_id, sent, scripts in self.DURING_THE_PAUSE:
            with self.subTest(case_id):
                drive = line_drive(self)
                self.run_line(drive, ["ECHO " + MARK, "CTTY AUX", "UPDATER", "CTTY CON"],
                              [Step(sent, shows=MARK, ticks=36)])
                self.assertEqual(files_in(drive, "DOORS"), scripts)


if __name__ == "__main__":
    unittest.main()
