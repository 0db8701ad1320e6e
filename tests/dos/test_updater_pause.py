"""UPDATER.COM's pauses on DOS: a key that goes down during one ends it at once (Shift,
Ctrl or Alt alone included) and stays in the BIOS buffer for the next keyboard read. While a
pause or a question waits, every pass gives the time slice back."""

import re
import unittest

from dosbox import ENGINE, dump_screen, record_errorlevel, stuff_keys
from test_updater_scripts import ANNOUNCEMENT, files_in, new_drive, script_bytes

PROMPT = "Overwrite This File? (Y/n) : "
# Keys timed from what the program shows, not from the start of KEYS: a program's start takes
# longer on a busy machine. The screen is cleared first, so that an earlier run's text does not
# count.
REPORT_SHOWN = "\\v** FATAL ERROR **;"
ANNOUNCED = "\\vCreating RUNGAMES;"
OLD = b"kept as it was\r\n"


def timed(tag, line):
    """The batch line between two CLOCK lines, so that it is timed by the machine's own clock:
    the engine's start and the host's load outside the machine do not count."""
    return ["CLOCK TIME.TXT %s-from" % tag, line, "CLOCK TIME.TXT %s-to" % tag]


def seconds_taken(drive):
    """{tag: seconds} of the lines that timed() wrapped."""
    ticks = dict(line.split() for line in drive.read("TIME.TXT").decode().splitlines())
    tags = [tag[:-5] for tag in ticks if tag.endswith("-from")]
    # The count starts again at midnight, after 1800B0h ticks.
    return {tag: (int(ticks[tag + "-to"]) - int(ticks[tag + "-from"])) % 0x1800B0 / 18.2065
            for tag in tags}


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
        # with N going down a sixth of a second into it the pause ends there.
        elapsed = {}
        for tag, keys in (("ahead", "N\\r"), ("during", ANNOUNCED + "\\w3;N\\r")):
            drive = new_drive(self)
            drive.install("CLOCK")
            drive.write("DOORS\\RUNGAMES.BAT", OLD)
            drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", stuff_keys(keys)]
                      + timed(tag, "UPDATER") + [record_errorlevel("run"), dump_screen("S.BIN")])
            self.assertEqual(drive.errorlevels(), {"run": 0})
            self.assertEqual(drive.screen("S.BIN").row(4), PROMPT + "N")
            self.assertEqual(files_in(drive, "DOORS")["RUNGAMES.BAT"], OLD)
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


class IdleWhileWaiting(unittest.TestCase):
    """IDLE counts int 2Fh AX=1680h and int 28h while UPDATER.COM waits: in the 2-s pause with
    no question after it, and at a question that waits 2 s after a pause that a Shift tap ends
    at once. Either wait lasts more than 36 ticks, and each pass makes the call."""

    # On DOSBox-X the harness's own resident IDLE answers AX=1680h (the engine answers it too,
    # but then traps), so what IDLE passes on never comes back unanswered there; DOSBox 0.74
    # and FreeDOS leave AL at 80h.
    ENGINE_ANSWERS = ENGINE == "dosbox-x"
    TICKS = 36

    # id, IDLE's mode, a question, the keys.
    CASES = [
        ("answer-pause", "answer", False, None),
        ("answer-question", "answer", True, "\\w2;\\S\\w40;n\\r"),
        ("pass-pause", "pass", False, None),
        ("pass-question", "pass", True, "\\w2;\\S\\w40;n\\r"),
    ]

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
                calls, dos_idle = self.counts(mode, question, keys)
                if mode == "answer":
                    self.assertGreater(calls, self.TICKS)
                    self.assertEqual(dos_idle, 0)
                elif self.ENGINE_ANSWERS:
                    self.assertGreater(calls, 0)
                    self.assertEqual(dos_idle, 0)
                else:
                    # Unanswered, each pass calls int 28h right after.
                    self.assertGreater(calls, self.TICKS)
                    self.assertEqual(dos_idle, calls)


if __name__ == "__main__":
    unittest.main()
