"""UPDATER.COM's pauses on DOS: a key that goes down during one ends it at once (Shift,
Ctrl or Alt alone included) and stays in the BIOS buffer for the next keyboard read. While a
pause or a question waits, every pass gives the time slice back."""

import re
import unittest

from dos_engine import dump_screen, stuff_keys
from engines import ENGINE, KERNELS, only_on
from errorlevels import record_errorlevel
from qemu_dos import Step
from test_updater_scripts import ANNOUNCEMENT, files_in, new_drive, script_bytes

PROMPT = "Overwrite This File? (Y/n) : "
# Keys timed from what the program shows, not from the start of KEYS: a program's start takes
# longer on a busy machine. The screen is cleared first, so that an earlier run's text does not
# count.
REPORT_SHOWN = "\\v** FATAL ERROR **;"
ANNOUNCED = "\\vCreating RUNGAMES;"
OLD = b"kept as it was\r\n"


TICKS_A_SECOND = 18.2065


def timed(tag, lines):
    """The batch line (or list of lines) between two CLOCK lines, so that it is timed by the
    machine's own clock: the engine's start and the host's load outside the machine do not
    count. The drive needs CLOCK."""
    lines = [lines] if isinstance(lines, str) else list(lines)
    return ["CLOCK TIME.TXT %s-from" % tag] + lines + ["CLOCK TIME.TXT %s-to" % tag]


def seconds_taken(drive):
    """{tag: seconds} of the lines that timed() wrapped."""
    ticks = dict(line.split() for line in drive.read("TIME.TXT").decode().splitlines())
    tags = [tag[:-5] for tag in ticks if tag.endswith("-from")]
    # The count starts again at midnight, after 1800B0h ticks.
    return {tag: (int(ticks[tag + "-to"]) - int(ticks[tag + "-from"])) % 0x1800B0
            / TICKS_A_SECOND for tag in tags}


class PauseEndsOnAKey(unittest.TestCase):
    def test_key_ends_the_report_pause_and_stays_waiting(self):
        # n goes down half a second into the 5-second pause and ends it; Enter half a second
        # later ends the next run's pause; that run's question receives both.
        drive = new_drive(self)
        drive.install("CLOCK")
        drive.write("DOORS\\RUNGAMES.BAT", OLD)
        drive.run(["CLS", stuff_keys(REPORT_SHOWN + "\\w9;n" + ANNOUNCED + "\\w9;\\r")]
                  + timed("report", "UPDATER") + [record_errorlevel("report"),
                  "SET DROMIKA=C:\\DOORS\\", "CLS", "UPDATER", record_errorlevel("run"),
                  dump_screen("S.BIN")])
        self.assertEqual(drive.errorlevels(), {"report": 0, "run": 0})
        # The report's pause alone would take 5 seconds.
        self.assertLess(seconds_taken(drive)["report"], 5)
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows()[:5], [ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!",
                                             PROMPT + "n", ""])
        self.assertEqual(files_in(drive, "DOORS"),
                         dict(script_bytes(b"C:\\DOORS\\"), **{"RUNGAMES.BAT": OLD}))

    def test_key_ends_the_announcement_pause_and_answers(self):
        # The same run twice: with N and Enter typed ahead the 2-second pause runs its course,
        # with N going down half a second into it the pause ends there. Not sooner: where the
        # guest's clock follows the host's (DOSBox), a busy host may hold the engine off for a
        # while, and the ticks it missed then come one after the other, so KEYS could type N
        # before the pause took the buffer's state (seen once on 2 cores, a sixth of a second).
        # On the qemu machine the span is read from the announcement to the question: the
        # guest's clock counts the instructions of the BIOS's waits for the disk too, and those
        # last as long as the host's disk thread takes, so the scripts' writes would count.
        elapsed = {}
        steps = [Step("xp /1hx 0x46c", shows=ANNOUNCEMENT), Step("xp /1hx 0x46c", shows=PROMPT)]
        for tag, keys in (("ahead", "N\\r"), ("during", ANNOUNCED + "\\w9;N\\r")):
            drive = new_drive(self)
            drive.install("CLOCK")
            drive.write("DOORS\\RUNGAMES.BAT", OLD)
            drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", stuff_keys(keys)]
                      + timed(tag, "UPDATER") + [record_errorlevel("run"), dump_screen("S.BIN")],
                      steps=steps if ENGINE in KERNELS else ())
            self.assertEqual(drive.errorlevels(), {"run": 0})
            self.assertEqual(drive.screen("S.BIN").row(4), PROMPT + "N")
            self.assertEqual(files_in(drive, "DOORS")["RUNGAMES.BAT"], OLD)
            if ENGINE in KERNELS:
                shown, asked = (int(reply.split()[-1], 16) for reply in drive.replies)
                elapsed[tag] = ((asked - shown) & 0xFFFF) / TICKS_A_SECOND
            else:
                elapsed.update(seconds_taken(drive))
        self.assertGreater(elapsed["ahead"] - elapsed["during"], 1.0, elapsed)

    def test_shift_ctrl_alt_alone_end_a_pause_and_leave_nothing(self):
        # Three missing-variable reports, each pause ended by a shift key alone a little after
        # it began; then a question that shows exactly the keys typed for it.
        drive = new_drive(self)
        drive.install("CLOCK")
        drive.write("DOORS\\RUNGAMES.BAT", OLD)
        lines = []
        for tag, key in (("shift", "\\S"), ("ctrl", "\\C"), ("alt", "\\A")):
            lines += ["CLS", stuff_keys(REPORT_SHOWN + "\\w9;" + key)]
            lines += timed(tag, "UPDATER") + [record_errorlevel(tag)]
        # y comes after the 2-second pause, at the question.
        lines += ["SET DROMIKA=C:\\DOORS\\", "CLS", stuff_keys(ANNOUNCED + "\\w45;y\\r"),
                  "UPDATER", record_errorlevel("run"), dump_screen("S.BIN")]
        drive.run(lines)
        self.assertEqual(drive.errorlevels(), {"shift": 0, "ctrl": 0, "alt": 0, "run": 0})
        # Each report's pause alone would take 5 seconds.
        for tag, seconds in seconds_taken(drive).items():
            self.assertLess(seconds, 5, tag)
        self.assertEqual(drive.screen("S.BIN").row(4), PROMPT + "y")
        self.assertEqual(files_in(drive, "DOORS"), script_bytes(b"C:\\DOORS\\"))


class ClosingKeyPrompt(unittest.TestCase):
    def test_a_key_soon_after_the_prompt_ends_it_on_a_slow_machine(self):
        # The closing key prompt throws keys away for a fixed quarter of a second, however slow
        # the processor: on DOSBox at 500 cycles a millisecond x, half a second after the prompt
        # shows, ends the run; y, five seconds later, is there for a wait that x did not end.
        drive = new_drive(self)
        drive.install("CLOCK")
        slow = ['CONFIG -set "cpu cycles=fixed 500"'] if ENGINE in ("dosbox", "dosbox-x") else []
        keys = ANNOUNCED + "\\S\\w2;\\S" + "\\vHit any key;\\w9;x\\w90;y"
        # The errorlevel is read before the second CLOCK, which sets its own.
        drive.run(slow + ["SET DROMIKA=C:\\NODIR\\", "CLS", stuff_keys(keys)]
                  + timed("run", "UPDATER")[:2] + [record_errorlevel("run")]
                  + timed("run", "UPDATER")[2:] + [dump_screen("S.BIN")])
        self.assertEqual(drive.errorlevels(), {"run": 255})
        self.assertEqual(drive.screen("S.BIN").rows()[3:6],
                         ["", "Hit any key to return to system", ""])
        self.assertLess(seconds_taken(drive)["run"], 3)


class IdleWhileWaiting(unittest.TestCase):
    """IDLE counts int 2Fh AX=1680h and int 28h while UPDATER.COM waits: in the 2-s pause with
    no question after it, and at a question that waits 2 s after a pause that a Shift tap ends
    at once. Either wait lasts more than 36 ticks, and each pass makes a call: 1680h where a
    multitasker says it is there (IDLE's `windows`: Windows's enhanced mode through int 2Fh
    AX=1600h), and int 28h where none does or 1680h goes unanswered."""

    TICKS = 36

    # id, IDLE's mode, a question, the keys. None of the engines announces a multitasker.
    CASES = [
        ("alone-pause", "answer", False, None),
        ("alone-question", "pass", True, "\\w2;\\S\\w40;n\\r"),
        ("windows-pause", "answer windows", False, None),
        ("windows-question", "answer windows", True, "\\w2;\\S\\w40;n\\r"),
        ("windows-unanswered", "pass windows", False, None),
    ]
    # DOSBox-X answers 1680h itself, so that a passed-on call never comes back unanswered.
    ENGINE_ANSWERS = ENGINE == "dosbox-x"

    def counts(self, mode, question, keys):
        drive = new_drive(self)
        drive.install("IDLE")
        drive.mkdir("DOORS")
        if question:
            drive.write("DOORS\\RUNGAMES.BAT", OLD)
        lines = ["SET DROMIKA=C:\\DOORS\\", "IDLE " + mode, "IDLE report I.TXT"]
        lines += [stuff_keys(keys)] if keys else []
        drive.run(lines + ["UPDATER", record_errorlevel("run"), "IDLE report I.TXT"])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        self.assertEqual(files_in(drive, "DOORS")["RUNGAMES.BAT"], OLD if question else
                         script_bytes(b"C:\\DOORS\\")["RUNGAMES.BAT"])
        reports = drive.read("I.TXT").decode().splitlines()
        self.assertEqual(reports[0], "1680=0 28=0")
        found = re.fullmatch(r"1680=(\d+) 28=(\d+)", reports[1])
        return int(found.group(1)), int(found.group(2))

    def test_time_slice_given_back(self):
        for case_id, mode, question, keys in self.CASES:
            with self.subTest(case_id):
                if case_id == "windows-unanswered" and self.ENGINE_ANSWERS:
                    self.skipTest("DOSBox-X answers int 2Fh AX=1680h itself")
                calls, dos_idle = self.counts(mode, question, keys)
                if case_id.startswith("alone"):
                    self.assertEqual(calls, 0)
                    self.assertGreater(dos_idle, self.TICKS)
                elif mode == "answer windows":
                    self.assertGreater(calls, self.TICKS)
                    self.assertEqual(dos_idle, 0)
                else:
                    # Unanswered, each pass calls int 28h right after.
                    self.assertGreater(calls, self.TICKS)
                    self.assertEqual(dos_idle, calls)


@only_on("dosbox-x", "the one engine that answers int 2Fh AX=1680h itself and dies after it")
class SysopsBatchGoesOn(unittest.TestCase):
    """A sysop's batch with nothing resident: the missing-variable report into a file, then the
    batch's next line. While UPDATER.COM's 5-s pause called int 2Fh AX=1680h, DOSBox-X's
    WebAssembly engine trapped as the program ended in most boots (22 of 25), and the batch
    never went on. As everywhere, a boot that traps fails."""

    BOOTS = 5
    REPORT = (b"\a** FATAL ERROR **\r\nUnable to create: RUNGAMES.BAT and required Upload Batch "
              b"Files.\r\nDROMIKA directory information not found in environmnet.\r\n")

    def test_batch_goes_on(self):
        for boot in range(self.BOOTS):
            with self.subTest(boot=boot):
                drive = new_drive(self)
                drive.run(["SET DROMIKA=", "UPDATER > LOG.TXT", "ECHO after> AFTER.TXT"])
                self.assertEqual(drive.read("LOG.TXT"), self.REPORT)
                self.assertEqual(drive.read("AFTER.TXT"), b"after\r\n")


if __name__ == "__main__":
    unittest.main()
