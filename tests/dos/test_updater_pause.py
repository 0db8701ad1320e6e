"""UPDATER.COM's pauses under DOSBox: a key that goes down during one ends it at once (Shift,
Ctrl or Alt alone included) and stays in the BIOS buffer for the next keyboard read."""

import unittest

from dosbox import dump_screen, record_errorlevel, stuff_keys
from test_updater_scripts import ANNOUNCEMENT, files_in, new_drive, script_bytes

PROMPT = "Overwrite This File? (Y/n) : "
OLD = b"kept as it was\r\n"


class PauseEndsOnAKey(unittest.TestCase):
    def timed_run(self, drive, lines):
        drive.run(lines)
        return drive.seconds

    def test_key_ends_the_report_pause_and_stays_waiting(self):
        # n goes down half a second into the 5-second pause and ends it; Enter half a second
        # later ends the next run's pause; that run's question receives both.
        drive = new_drive(self)
        drive.write("DOORS\\RUNGAMES.BAT", OLD)
        elapsed = self.timed_run(drive, [
            stuff_keys("\\w9;n\\w9;\\r"), "UPDATER", record_errorlevel("report"),
            "SET DROMIKA=C:\\DOORS\\", "CLS", "UPDATER", record_errorlevel("run"),
            dump_screen("S.BIN")])
        self.assertEqual(drive.errorlevels(), {"report": 0, "run": 0})
        # The report's pause alone would take 5 seconds.
        self.assertLess(elapsed, 5)
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows()[:5], [ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!",
                                             PROMPT + "n", ""])
        self.assertEqual(files_in(drive, "DOORS"),
                         dict(script_bytes(b"C:\\DOORS\\"), **{"RUNGAMES.BAT": OLD}))

    def test_key_ends_the_announcement_pause_and_answers(self):
        # The same run twice: with N and Enter typed ahead the 2-second pause runs its course,
        # with N going down half a second into it the pause ends there.
        elapsed = {}
        for tag, keys in (("ahead", "N\\r"), ("during", "\\w9;N\\r")):
            drive = new_drive(self)
            drive.write("DOORS\\RUNGAMES.BAT", OLD)
            elapsed[tag] = self.timed_run(drive, [
                "SET DROMIKA=C:\\DOORS\\", "CLS", stuff_keys(keys), "UPDATER",
                record_errorlevel("run"), dump_screen("S.BIN")])
            self.assertEqual(drive.errorlevels(), {"run": 0})
            self.assertEqual(drive.screen("S.BIN").row(4), PROMPT + "N")
            self.assertEqual(files_in(drive, "DOORS")["RUNGAMES.BAT"], OLD)
        self.assertGreater(elapsed["ahead"] - elapsed["during"], 1.0, elapsed)

    def test_shift_ctrl_alt_alone_end_a_pause_and_leave_nothing(self):
        # Three missing-variable reports, each pause ended by a shift key alone a little after
        # it began; then a question that shows exactly the keys typed for it.
        drive = new_drive(self)
        drive.write("DOORS\\RUNGAMES.BAT", OLD)
        lines = []
        for tag, key in (("shift", "\\S"), ("ctrl", "\\C"), ("alt", "\\A")):
            lines += [stuff_keys("\\w9;" + key), "UPDATER", record_errorlevel(tag)]
        lines += ["SET DROMIKA=C:\\DOORS\\", "CLS", stuff_keys("\\w60;y\\r"), "UPDATER",
                  record_errorlevel("run"), dump_screen("S.BIN")]
        elapsed = self.timed_run(drive, lines)
        self.assertEqual(drive.errorlevels(), {"shift": 0, "ctrl": 0, "alt": 0, "run": 0})
        # Three full pauses alone would take 15 seconds.
        self.assertLess(elapsed, 11)
        self.assertEqual(drive.screen("S.BIN").row(4), PROMPT + "y")
        self.assertEqual(files_in(drive, "DOORS"), script_bytes(b"C:\\DOORS\\"))


if __name__ == "__main__":
    unittest.main()
