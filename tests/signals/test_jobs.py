"""Jobs of an interactive shell that leave the foreground: started with &, ended or resumed in the
background, brought back with fg; and a terminal that changes size while a question waits."""

import fcntl
import os
import re
import struct
import termios
import unittest

import signals as s
from signals import h
from harness import ANNOUNCEMENT, PROMPT, SCRIPT_NAMES
from test_terminals import drawn

RUN = "DROMIKA='C:\\DOORS\\' \"$UPDATER\""


def state(pid):
    """The process's state letter from /proc (T: stopped), or None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0]
    except (FileNotFoundError, ProcessLookupError):
        return None


def dialogue(names, answer):
    """The screen's lines after `answer` to the question of each of `names`, the last unfinished."""
    lines = [ANNOUNCEMENT]
    for name in names:
        lines += ["", f"C:\\DOORS\\{name} Exists!", PROMPT + answer]
    return lines + [""]


class JobCase(s.ShellCase):
    def stopped(self, term, pid):
        term.wait_for(lambda t: state(pid) == "T")

class StartedInTheBackground(JobCase):
    def test_fg_then_the_question_is_answered(self):
        kept = {"RUNGAMES.BAT": self.old_file(self.doors / "RUNGAMES.BAT")}
        term = self.shell()
        term.send(f"clear; {RUN} &\r")
        pid = self.updater_of(term)
        # Its first touch of the terminal's modes stops it, before anything is drawn.
        self.stopped(term, pid)
        term.send("fg\r")
        term.wait_for(lambda t: t.rows()[3] == PROMPT.rstrip())
        self.assertEqual(term.terminal_modes()[3] & (termios.ICANON | termios.ECHO), 0)
        since = len(term.output)
        term.send("n\r")
        self.wait_prompt(term, since)
        self.assertEqual(term.rows()[3], PROMPT + "n", term.dump())
        self.shell_says(term, "echo exit=$?", "exit=0")
        self.assert_left(self.doors, h.golden("doors"), SCRIPT_NAMES[1:], kept)


if __name__ == "__main__":
    unittest.main()
