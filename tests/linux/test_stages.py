"""SIGTERM, SIGHUP and SIGINT at each stage of a run: the terminal comes back as it was, and no
script is left half-written but the one in hand."""

import signal
import unittest

import signals as s
from signals import KEY_PROMPT, h
from harness import ANNOUNCEMENT, PROMPT, SCRIPT_NAMES

ENDS = (signal.SIGTERM, signal.SIGHUP)
BEFORE_EXTRH = SCRIPT_NAMES[:4]


def asked(path, answer):
    return [ANNOUNCEMENT, "", path + " Exists!", PROMPT + answer]


class StageCase(s.SignalCase):
    def send_while_raw(self, term, number):
        self.assertNotEqual(term.terminal_modes(), term.modes_before, "raw while it runs")
        term.proc.send_signal(number)

    def wait_question(self, term):
        """Waits until the first question waits for its answer."""
        marker = PROMPT.encode()
        term.wait_for(lambda t: t.output.count(marker) == 1 and t.cursor()[1] == len(PROMPT) + 1)


class DuringThePause(StageCase):
    def start(self, number, existing=("EXTRH.BAT",)):
        self.kept = {name: self.old_file(self.doors / name) for name in existing}
        term = self.terminal()
        self.announced(term)
        self.send_while_raw(term, number)
        return term

    def test_terminate_and_hang_up_end_it_before_any_file(self):
        for number in ENDS:
            with self.subTest(signal=number.name):
                self.fresh()
                term = self.start(number)
                self.assert_ended_by(term, number)
                self.assertEqual(term.rows(), [ANNOUNCEMENT] + [""] * 24, term.dump())
                self.assert_left(self.doors, {}, [], self.kept)

    def test_interrupt_breaks_at_the_first_question(self):
        term = self.start(signal.SIGINT)
        self.assert_break(term)
        self.assertEqual(term.rows()[:5], asked("C:\\DOORS\\EXTRH.BAT", "*Break*") + [KEY_PROMPT])
        self.assert_left(self.doors, h.golden("doors"), BEFORE_EXTRH, self.kept)

    def test_interrupt_without_a_question_lets_the_run_end(self):
        term = self.start(signal.SIGINT, existing=())
        self.assertEqual(term.wait_exit(), 0)
        self.assert_terminal_restored(term)
        self.assertEqual(term.rows(), [ANNOUNCEMENT] + [""] * 24, term.dump())
        self.assertNotIn(b"*Break*", term.output)
        self.assert_left(self.doors, h.golden("doors"), SCRIPT_NAMES, {})

    def test_terminate_and_hang_up_during_the_missing_variable_report(self):
        for number in ENDS:
            with self.subTest(signal=number.name):
                self.fresh()
                term = self.terminal(None)
                term.wait_for(lambda t: t.rows()[2] == h.MISSING_REPORT[2])
                self.send_while_raw(term, number)
                self.assert_ended_by(term, number)
                self.assertEqual(self.listing(), ["DOORS"])


class WhileAQuestionWaits(StageCase):
    """EXTRH.BAT is asked about with y typed; EXTRY.BAT, later, exists too."""

    def start(self, number):
        self.kept = {name: self.old_file(self.doors / name) for name in ("EXTRH.BAT", "EXTRY.BAT")}
        term = self.terminal()
        self.announced(term)
        self.wait_question(term)
        term.send("y")
        term.wait_for(lambda t: t.rows()[3] == PROMPT + "y")
        self.send_while_raw(term, number)
        return term

    def test_terminate_and_hang_up_leave_the_question_unanswered(self):
        for number in ENDS:
            with self.subTest(signal=number.name):
                self.fresh()
                term = self.start(number)
                self.assert_ended_by(term, number)
                self.assertEqual(term.rows()[:5], asked("C:\\DOORS\\EXTRH.BAT", "y") + [""])
                self.assert_left(self.doors, h.golden("doors"), BEFORE_EXTRH, self.kept)

    def test_interrupt_breaks_after_what_was_typed(self):
        term = self.start(signal.SIGINT)
        self.assert_break(term, "y")
        self.assert_left(self.doors, h.golden("doors"), BEFORE_EXTRH, self.kept)


class WhileAScriptIsWritten(StageCase):
    """Drive D: is a disk whose writes to one script wait until the test has sent its signal."""

    def start(self, held, number, existing=()):
        drive = self.held_disk(held)
        self.kept = {name: self.old_file(drive / name) for name in existing}
        term = self.terminal("D:\\", env=self.env("D:\\", DOSDRIVE_D=str(drive)))
        term.wait_for(lambda t: self.held_writes(), timeout=10)
        self.send_while_raw(term, number)
        self.release()
        return term, drive

    def test_terminate_and_hang_up_leave_earlier_scripts_whole_and_later_ones_alone(self):
        for held in ("RUNGAMES.BAT", "EXTRG.BAT"):
            for number in ENDS:
                with self.subTest(held=held, signal=number.name):
                    self.fresh()
                    term, drive = self.start(held, number, existing=("EXTRY.BAT",))
                    self.assert_ended_by(term, number)
                    self.assertEqual(term.rows(), [ANNOUNCEMENT] + [""] * 24, term.dump())
                    before = SCRIPT_NAMES[:SCRIPT_NAMES.index(held)]
                    self.assert_left(drive, h.expected_scripts("D:\\"), before, self.kept, held)

    def test_interrupt_breaks_at_the_next_question(self):
        term, drive = self.start("EXTRG.BAT", signal.SIGINT, existing=("EXTRY.BAT",))
        self.assert_break(term)
        self.assertEqual(term.rows()[:5], asked("D:\\EXTRY.BAT", "*Break*") + [KEY_PROMPT])
        self.assert_left(drive, h.expected_scripts("D:\\"), SCRIPT_NAMES[:6], self.kept)

    def test_interrupt_without_a_question_lets_the_run_end(self):
        term, drive = self.start("EXTRG.BAT", signal.SIGINT)
        self.assertEqual(term.wait_exit(), 0)
        self.assert_terminal_restored(term)
        self.assertEqual(term.rows(), [ANNOUNCEMENT] + [""] * 24, term.dump())
        self.assertNotIn(b"*Break*", term.output)
        self.assert_left(drive, h.expected_scripts("D:\\"), SCRIPT_NAMES, {})


class AtTheClosingKeyWait(StageCase):
    def test_terminate_and_hang_up_after_a_report(self):
        reports = {
            "break": ("C:\\DOORS\\", b"\x03", PROMPT + "*Break*"),
            "fatal": ("C:\\NOWHERE\\", b"x", None),
        }
        for report, (dromika, typed, shown) in reports.items():
            for number in ENDS:
                with self.subTest(report=report, signal=number.name):
                    self.fresh()
                    kept = {"RUNGAMES.BAT": self.old_file(self.doors / "RUNGAMES.BAT")}
                    term = self.terminal(dromika)
                    self.announced(term)
                    term.send(typed)
                    term.wait_key_wait()
                    if shown:
                        self.assertIn(shown, term.rows(), term.dump())
                    self.send_while_raw(term, number)
                    self.assert_ended_by(term, number)
                    self.assert_left(self.doors, {}, [], kept)


class IgnoredSignals(StageCase):
    """What the caller ignores (nohup, a background job) stays ignored: the run goes on."""

    def test_ignored_hang_up_and_interrupt_change_nothing(self):
        for number in (signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal=number.name):
                self.fresh()
                self.old_file(self.doors / "EXTRH.BAT")
                term = self.terminal(ignored=(number,))
                self.announced(term)
                term.proc.send_signal(number)
                self.wait_question(term)
                term.proc.send_signal(number)
                term.send("y\r")
                self.assertEqual(term.wait_exit(), 0, term.dump())
                self.assert_terminal_restored(term)
                self.assertEqual(term.rows()[:5], asked("C:\\DOORS\\EXTRH.BAT", "y") + [""])
                self.assert_left(self.doors, h.golden("doors"), SCRIPT_NAMES, {})


if __name__ == "__main__":
    unittest.main()
