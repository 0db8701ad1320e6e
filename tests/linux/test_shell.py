"""The program under an interactive shell with job control: stopped and brought back with fg,
and breaks while its answers come from a pipe."""

import os
import signal
import subprocess
import unittest

import signals as s
from signals import h
from harness import ANNOUNCEMENT, PROMPT, SCRIPT_NAMES
from test_terminals import drawn


def at_question(t):
    return t.rows()[3] == PROMPT.rstrip() and t.cursor() == (4, len(PROMPT) + 1)


class StopAndContinue(s.ShellCase):
    def test_stopped_at_the_question_then_answered_after_fg(self):
        for number in (signal.SIGTSTP, signal.SIGTTIN, signal.SIGTTOU):
            with self.subTest(signal=number.name):
                self.setUp()
                self.old_file(self.doors / "RUNGAMES.BAT")
                term = self.shell()
                term.send("clear; DROMIKA='C:\\DOORS\\' $EMULATOR \"$UPDATER\"\r")
                term.wait_for(at_question)
                os.kill(self.updater_of(term), number)
                since = len(term.output)
                term.wait_for("Stopped")
                self.wait_prompt(term, since)
                # Given back before the stop: the shell's screen scrolls as a whole again.
                self.assertIsNone(term.left_scroll_region(), term.dump())
                self.assertTrue(term.left_attributes_reset())
                term.send("fg\r")
                # Drawn again from what the program holds: the shell's rows are gone.
                want = drawn([ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!", PROMPT], 25, 80)
                term.wait_for(lambda t: (t.rows(), t.cursor()) == want)
                self.assertEqual(term.left_scroll_region(), (1, 24))
                since = len(term.output)
                term.send("y\r")
                self.wait_prompt(term, since)
                self.assertEqual(term.rows()[:6], want[0][:3] + [PROMPT + "y", "$", ""],
                                 term.dump())
                self.shell_says(term, "echo exit=$?", "exit=0")
                self.assertIsNone(term.left_scroll_region())
                self.assert_scripts(self.doors, h.golden("doors"), SCRIPT_NAMES)


class BreakWithAnswersFromAPipe(s.SignalCase):
    """Standard input is a pipe and standard output a pipe that the test reads."""

    def start(self):
        self.kept = {"RUNGAMES.BAT": self.old_file(self.doors / "RUNGAMES.BAT")}
        read_in, self.answers = os.pipe()
        self.transcript, write_out = os.pipe()
        self.proc = subprocess.Popen(h.updater_command(), cwd=self.root, env=self.env(),
                                     stdin=read_in, stdout=write_out, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: self.proc.poll() is None and self.proc.kill())
        os.close(read_in)
        os.close(write_out)
        question = f"C:\\DOORS\\RUNGAMES.BAT Exists!\r\n{PROMPT}".encode()
        out = b""
        while not out.endswith(question):
            data = os.read(self.transcript, 4096)
            self.assertTrue(data, out)
            out += data

    def finish(self):
        code = self.proc.wait(10)
        out = os.read(self.transcript, 4096)
        os.close(self.transcript)
        self.assertEqual((code, out), (0, b"*Break*"))
        self.assert_left(self.doors, {}, [], self.kept)

    def test_interrupt_while_the_pipe_is_open_and_empty(self):
        self.start()
        self.proc.send_signal(signal.SIGINT)
        self.finish()
        os.close(self.answers)

    def test_interrupt_then_the_pipe_closed(self):
        self.start()
        self.proc.send_signal(signal.SIGINT)
        os.close(self.answers)
        self.finish()


class CtrlCInAPipeline(s.ShellCase):
    def test_ctrl_c_at_the_question_breaks_it(self):
        kept = {"RUNGAMES.BAT": self.old_file(self.doors / "RUNGAMES.BAT")}
        term = self.shell()
        # The group that waits for updater goes on after the break, which updater handles.
        term.send("clear; cat | { DROMIKA='C:\\DOORS\\' $EMULATOR \"$UPDATER\"; "
                  "echo \"exit=$?\"; }\r")
        term.wait_for(at_question)
        self.updater_of(term)
        since = len(term.output)
        term.send(b"\x03")
        self.wait_prompt(term, since)
        # No line end after the report: the output is not both console streams.
        self.assertEqual(term.rows()[3], PROMPT + "*Break*exit=0", term.dump())
        self.assert_left(self.doors, {}, [], kept)


if __name__ == "__main__":
    unittest.main()
