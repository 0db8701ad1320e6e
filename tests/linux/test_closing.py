"""The closing on a terminal: the key prompt after a report, the break report, signals."""

import os
import re
import signal
import subprocess
import time
import unittest

import faults as f
from faults import KEY_PROMPT, h
from harness import ANNOUNCEMENT, PROMPT

REPORT_ROW = re.compile(r"^Path not found in module UPDATER  at address [0-9A-F]{4}:[0-9A-F]{4}$")


class FatalReportOnTheConsole(f.FaultCase):
    def start_missing_directory(self, typed=b"x"):
        term = self.terminal("C:\\NOWHERE\\")
        self.announced(term)
        term.send(typed)
        term.wait_key_wait()
        return term

    def test_report_rows_and_the_key_wait(self):
        term = self.start_missing_directory()
        rows = term.rows()
        self.assertEqual(rows[:2], [ANNOUNCEMENT, ""])
        self.assertRegex(rows[2], REPORT_ROW)
        self.assertEqual(rows[3:5], ["", KEY_PROMPT])
        self.assertEqual(term.cursor(), (5, len(KEY_PROMPT) + 1))
        term.wait_reading(discarded=True)
        self.assertIsNone(term.proc.poll(), "waits for a key")
        term.send("q")
        self.assertEqual(term.wait_exit(), 255)
        self.assertEqual(term.rows()[4], KEY_PROMPT, "the key is not echoed")
        self.assertEqual(term.cursor(), (6, 1))
        self.assertEqual(term.pending_input(), b"")
        self.assert_terminal_restored(term)
        self.assertEqual(self.listing(), ["DOORS"])

    def test_type_ahead_does_not_answer_the_key_prompt(self):
        term = self.start_missing_directory(b"abc\r")
        term.wait_reading(discarded=True)
        self.assertIsNone(term.proc.poll(), "keys typed before the prompt are discarded")
        term.send("\x03")  # Ctrl-C is just a key here
        self.assertEqual(term.wait_exit(), 255)
        self.assertEqual(term.pending_input(), b"")

    def test_no_key_prompt_when_output_is_redirected(self):
        master, slave = os.openpty()
        self.addCleanup(os.close, master)
        self.addCleanup(os.close, slave)
        proc = subprocess.run([h.updater_path()], cwd=self.root, env=self.env("C:\\NOWHERE\\"),
                              stdin=slave, stdout=subprocess.PIPE, timeout=20)
        self.assertEqual(proc.returncode, 255)
        self.assertNotIn(KEY_PROMPT.encode(), proc.stdout)
        self.assertIn(b"Path not found in module UPDATER  at address ", proc.stdout)

    def test_no_key_prompt_when_input_is_redirected(self):
        with open(os.devnull, "rb") as stdin:
            term = self.terminal("C:\\NOWHERE\\", stdin=stdin)
            self.assertEqual(term.wait_exit(), 255)
        self.assertRegex(term.rows()[2], REPORT_ROW)
        self.assertEqual(term.rows()[3:], [""] * 22, term.dump())
        self.assertEqual(term.cursor(), (4, 1))


class BreakReport(f.FaultCase):
    def start_question(self, existing=("RUNGAMES.BAT",)):
        self.befores = {name: self.old_file(self.doors / name) for name in existing}
        term = self.terminal()
        self.announced(term)
        return term

    def finish_break(self, term, row, shown):
        term.wait_key_wait()
        self.assertEqual(term.rows()[row - 1], PROMPT + shown + "*Break*", term.dump())
        self.assertEqual(term.rows()[row], KEY_PROMPT)
        term.wait_reading(discarded=True)
        term.send("x")
        self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(term.cursor(), (row + 2, 1))
        self.assert_terminal_restored(term)
        for name, before in self.befores.items():
            self.assert_kept(self.doors / name, before)

    def test_ctrl_c_after_y(self):
        term = self.start_question()
        term.send("y")
        term.wait_for(lambda t: t.rows()[3] == PROMPT + "y")
        term.send("\x03")
        self.finish_break(term, 4, "y")
        self.assertEqual(self.listing(self.doors), ["RUNGAMES.BAT"])

    def test_ctrl_c_at_the_second_question(self):
        term = self.start_question(("RUNGAMES.BAT", "EXTRG.BAT"))
        del self.befores["RUNGAMES.BAT"]  # replaced by the first answer
        term.send("\r")
        term.wait_for(lambda t: t.output.count(PROMPT.encode()) == 2 and t.cursor()[1] == 30)
        term.send("ab\x03")
        self.finish_break(term, 7, "ab")
        expected = h.golden("doors")
        self.assertEqual((self.doors / "RUNGAMES.BAT").read_bytes(), expected["RUNGAMES.BAT"])
        self.assert_scripts(self.doors, expected, h.SCRIPT_NAMES[1:3])
        self.assertEqual(self.listing(self.doors), sorted(h.SCRIPT_NAMES[:4]))

    def test_interrupt_during_the_pause_breaks_at_the_first_question(self):
        term = self.start_question()
        term.proc.send_signal(signal.SIGINT)
        self.finish_break(term, 4, "")
        self.assertEqual(self.listing(self.doors), ["RUNGAMES.BAT"])

    def test_interrupt_while_the_question_waits(self):
        term = self.start_question()
        term.send("y")
        term.wait_for(lambda t: t.rows()[3] == PROMPT + "y")
        term.proc.send_signal(signal.SIGINT)
        self.finish_break(term, 4, "y")
        self.assertEqual(self.listing(self.doors), ["RUNGAMES.BAT"])

    def test_keys_after_ctrl_c_are_discarded(self):
        term = self.start_question()
        term.send("y\x03abc\r")
        term.wait_key_wait()
        term.wait_reading(discarded=True)
        self.assertIsNone(term.proc.poll(), "the keys typed after Ctrl-C do not answer")
        self.finish_break(term, 4, "y")
        self.assertEqual(term.pending_input(), b"")

    def test_interrupt_during_the_missing_variable_report_changes_nothing(self):
        term = self.terminal(None)
        term.wait_for(lambda t: t.rows()[2] == h.MISSING_REPORT[2])
        term.wait_paused()
        # Whether or not it ends the pause (Ctrl goes down with Break), no question follows.
        term.proc.send_signal(signal.SIGINT)
        self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(term.rows()[:4], h.MISSING_REPORT + [""])
        self.assertEqual(term.cursor(), (4, 1))
        self.assertNotIn(b"*Break*", term.output)

    def test_interrupt_during_the_pause_without_a_question_changes_nothing(self):
        term = self.terminal()
        self.announced(term)
        term.proc.send_signal(signal.SIGINT)
        self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(term.rows()[1:], [""] * 24, term.dump())
        self.assert_scripts(self.doors, h.golden("doors"))

    def test_ctrl_c_typed_with_output_redirected(self):
        before = self.old_file(self.doors / "RUNGAMES.BAT")
        master, slave = os.openpty()
        self.addCleanup(os.close, master)
        self.addCleanup(os.close, slave)
        proc = subprocess.Popen([h.updater_path()], cwd=self.root, env=self.env(), stdin=slave,
                                stdout=subprocess.PIPE, start_new_session=True)
        self.addCleanup(proc.stdout.close)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        out = b""
        expected = f.ANNOUNCED + f.asked("C:\\DOORS\\RUNGAMES.BAT")
        deadline = time.monotonic() + 10
        os.set_blocking(proc.stdout.fileno(), False)
        sent_first = False
        while expected not in out and time.monotonic() < deadline:
            if (out.startswith(f.ANNOUNCED) and not sent_first
                    and h.sleeps_in(proc.pid, "do_epoll_wait")):
                os.write(master, b"y")  # ends the pause
                sent_first = True
            time.sleep(0.02)
            out += proc.stdout.read() or b""
        while not h.waits_for_a_key(proc.pid) and time.monotonic() < deadline:
            time.sleep(0.01)
        os.write(master, b"\x03")
        proc.wait(10)
        out += proc.stdout.read() or b""
        self.assertEqual(proc.returncode, 0)
        self.assertTrue(out.startswith(expected), out)
        self.assertTrue(out.endswith(b"*Break*"), out)
        self.assertNotIn(KEY_PROMPT.encode(), out)
        self.assert_kept(self.doors / "RUNGAMES.BAT", before)
        self.assertEqual(self.listing(self.doors), ["RUNGAMES.BAT"])

    def test_ctrl_c_in_redirected_input(self):
        before = self.old_file(self.doors / "RUNGAMES.BAT")
        code, out = f.run(self.root, self.env(), b"y\x03n\r")
        self.assertEqual(code, 0)
        self.assertTrue(out.endswith(b"*Break*"), out)
        self.assertTrue(out.startswith(f.ANNOUNCED + f.asked("C:\\DOORS\\RUNGAMES.BAT")), out)
        self.assertNotIn(KEY_PROMPT.encode(), out)
        self.assert_kept(self.doors / "RUNGAMES.BAT", before)
        self.assertEqual(self.listing(self.doors), ["RUNGAMES.BAT"])


class Signals(f.FaultCase):
    def test_terminal_restored_after_terminate_and_hangup(self):
        for sig in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                self.fresh()
                before = self.old_file(self.doors / "RUNGAMES.BAT")
                term = self.terminal()
                self.announced(term)
                term.send("y")
                term.wait_for(lambda t: t.rows()[3] == PROMPT + "y")
                term.proc.send_signal(sig)
                term.wait_exit()
                self.assert_terminal_restored(term)
                self.assert_kept(self.doors / "RUNGAMES.BAT", before)


if __name__ == "__main__":
    unittest.main()
