"""Every signal whose default action ends the program, and that it can catch, gives the terminal
back first; one that the caller ignores stays ignored."""

import resource
import signal
import unittest

import signals as s
from signals import h
from harness import ANNOUNCEMENT, PROMPT, SCRIPT_NAMES

# Besides SIGTERM and SIGHUP (test_stages): what a user, a timer, a limit or the system may send.
ENDS = [signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM, signal.SIGPROF,
        signal.SIGXCPU, signal.SIGIO, signal.SIGPWR, signal.SIGSYS, signal.SIGTRAP,
        signal.SIGQUIT, signal.SIGSTKFLT, signal.SIGRTMIN, signal.SIGRTMIN + 7, signal.SIGRTMAX]


class AtTheQuestion(s.SignalCase):
    def setUp(self):
        super().setUp()
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # no core files for the dumping ones

    def at_the_question(self, root, ignored=()):
        """A run in `root`, whose DOORS/ holds EXTRH.BAT, brought to that file's question."""
        env = h.base_env(root, {"DROMIKA": "C:\\DOORS\\"})
        term = s.SizedTerminal(root, env, 25, 80, ignored)
        self.addCleanup(term.close)
        self.announced(term)
        term.wait_for(lambda t: t.cursor() == (4, len(PROMPT) + 1))
        return term

    def test_each_ends_it_with_the_terminal_given_back(self):
        # Each run on a directory and terminal of its own, all brought to the question side by
        # side, since each waits out the pause first.
        ends = [number for number in ENDS if not (
            h.emulator() and number in (signal.SIGRTMIN, signal.SIGRTMIN + 1))]
        folders = [self.scratch() for _ in ends]
        kept = [{"EXTRH.BAT": self.old_file(doors / "EXTRH.BAT")} for _, doors in folders]
        terms = h.side_by_side([lambda root=root: self.at_the_question(root)
                                for root, _ in folders])
        for number in ENDS:
            if number not in ends:
                with self.subTest(signal=int(number)):
                    self.skipTest("qemu-user keeps the host's first two real-time signals for "
                                  "itself and hands its guest the others renumbered")
        for number, term, (_, doors), kept_here in zip(ends, terms, folders, kept):
            with self.subTest(signal=int(number)):
                self.assertNotEqual(term.terminal_modes(), term.modes_before, "raw while it runs")
                term.proc.send_signal(number)
                self.assert_ended_by(term, number)
                self.assertEqual(term.rows()[:4], [ANNOUNCEMENT, "", "C:\\DOORS\\EXTRH.BAT Exists!",
                                                   PROMPT.rstrip()], term.dump())
                self.assert_left(doors, h.golden("doors"), SCRIPT_NAMES[:4], kept_here)

    def test_an_ignored_one_stays_ignored(self):
        for number in (signal.SIGUSR1, signal.SIGRTMIN):
            with self.subTest(signal=int(number)):
                self.setUp()
                self.old_file(self.doors / "EXTRH.BAT")
                term = self.at_the_question(self.root, ignored=(number,))
                self.assertNotEqual(term.terminal_modes(), term.modes_before, "raw while it runs")
                term.proc.send_signal(number)
                term.send("y\r")
                self.assertEqual(term.wait_exit(), 0, term.dump())
                self.assert_terminal_restored(term)
                self.assert_left(self.doors, h.golden("doors"), SCRIPT_NAMES, {})


if __name__ == "__main__":
    unittest.main()
