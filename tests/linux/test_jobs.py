"""Jobs of an interactive shell that leave the foreground: started with &, ended or resumed in the
background, brought back with fg; and a terminal that changes size while a question waits."""

import fcntl
import os
import re
import signal
import struct
import termios
import unittest

import signals as s
from signals import h
from harness import ANNOUNCEMENT, PROMPT, SCRIPT_NAMES
from test_terminals import drawn

RUN = "DROMIKA='C:\\DOORS\\' $EMULATOR \"$UPDATER\""


def end_state(pid):
    """The process's state letter from /proc (T: stopped, Z: ended, not yet reaped) and its wait
    status, or (None, None) once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
    except (FileNotFoundError, ProcessLookupError):
        return None, None
    return fields[0], int(fields[49])  # fields 3 and 52 of proc(5)


def state(pid):
    return end_state(pid)[0]


# The shell's notices of a job's end, as Popen gives the end.
NOTICES = {"Terminated": -signal.SIGTERM, "Hangup": -signal.SIGHUP, "Done": 0}


def dialogue(names, answer):
    """The screen's lines after `answer` to the question of each of `names`, the last unfinished."""
    lines = [ANNOUNCEMENT]
    for name in names:
        lines += ["", f"C:\\DOORS\\{name} Exists!", PROMPT + answer]
    return lines + [""]


class JobCase(s.ShellCase):
    def stopped(self, term, pid):
        term.wait_for(lambda t: state(pid) == "T")

    def stop_at(self, term, pid, number, shown):
        """Stops the job by `number` once `shown` is on the screen; waits for the shell's prompt."""
        term.wait_for(shown)
        since = len(term.output)
        os.kill(pid, number)
        term.wait_for("Stopped")
        self.wait_prompt(term, since)

    def end_of_job(self, term, pid, command):
        """Runs `command` on the job and gives how it ended, as Popen gives it (-signal or the
        exit code): from the process itself while it waits for the shell to reap it (the shell
        may leave it so until its next command), or else from the shell's notice."""
        since = len(term.output)
        term.send(command + "\r")
        ended = []
        term.wait_for(lambda t: ended.append(end_state(pid)) or ended[-1][0] in (None, "Z"))
        if ended[-1][0] == "Z":
            status = ended[-1][1]
            return -(status & 0x7F) if status & 0x7F else status >> 8
        # Reaped: its notice comes before the prompt after the next command at the latest; the
        # kill builtin may first repeat that the job is stopped.
        reaped = len(term.output)
        term.send("true reaped\r")
        term.wait_for(lambda t: re.search(rb"true reaped.*\$ ", t.output[reaped:], re.S))
        notice = re.findall(rb"\[1\]\+  +(\S+)", term.output[since:])[-1].decode()
        return NOTICES.get(notice, notice)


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


class EndsInTheBackground(JobCase):
    # id, where the job is stopped, the shell's command, how the job ends
    CASES = [
        ("kill at the question", "question", "kill %1", -signal.SIGTERM),
        ("kill -HUP at the question", "question", "kill -HUP %1", -signal.SIGHUP),
        ("kill in the pause", "pause", "kill %1", -signal.SIGTERM),
        ("bg in the pause", "pause", "bg %1", 0),
    ]

    def test_each_end(self):
        for name, where, command, end in self.CASES:
            with self.subTest(name):
                self.fresh()
                self.check_end(where, command, end)

    def check_end(self, where, command, end):
        if where == "question":
            kept = {"RUNGAMES.BAT": self.old_file(self.doors / "RUNGAMES.BAT")}
            shown = lambda t: t.rows()[3] == PROMPT.rstrip()  # noqa: E731
        else:
            kept, shown = {}, ANNOUNCEMENT
        term = self.shell()
        term.send(f"clear; {RUN}\r")
        pid = self.updater_of(term)
        self.stop_at(term, pid, signal.SIGTSTP, shown)
        since = len(term.output)
        self.assertEqual(self.end_of_job(term, pid, command), end, term.dump())
        while term.pump(0):  # all that the ended process wrote is waiting there by now
            pass
        # Nothing of its screen or modes from the background: the shell's rows stay as they are.
        self.assertNotIn(b"\x1b[r", term.output[since:])
        self.assertNotIn(b"\x1b[2J", term.output[since:])
        written = SCRIPT_NAMES if end == 0 else []
        self.assert_left(self.doors, h.golden("doors"), written, kept)


class BackgroundedAtTheQuestion(JobCase):
    """Stopped at the question, resumed with bg, then brought back with fg: bash's fg of a job
    that is already running sends it no SIGCONT, so the program finds out by itself that the
    terminal is its own again."""

    def test_fg_of_the_running_job_then_the_question_is_answered(self):
        self.old_file(self.doors / "RUNGAMES.BAT")
        term = self.shell()
        term.send(f"clear; {RUN}\r")
        pid = self.updater_of(term)
        self.stop_at(term, pid, signal.SIGTSTP, lambda t: t.rows()[3] == PROMPT.rstrip())
        since = len(term.output)
        term.send("bg\r")
        self.wait_prompt(term, since)
        term.wait_for(lambda t: state(pid) == "S")  # running, in the background, not stopped
        # Keys typed at the shell are the shell's: they neither stop the job (SIGTTIN) nor reach
        # it, and nothing of its screen comes from the background.
        at_shell = len(term.output)
        self.shell_says(term, "echo shell:$((6*7))", "shell:42")
        self.wait_prompt(term, term.output.index(b"shell:42", at_shell))
        self.assertEqual(state(pid), "S", term.dump())
        self.assertNotIn(b"Stopped", term.output[since:])
        self.assertNotIn(b"\x1b[2J", term.output[since:])
        term.send("fg\r")
        want = drawn([ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!", PROMPT], 25, 80)
        term.wait_for(lambda t: (t.rows(), t.cursor()) == want)
        self.assertEqual(term.terminal_modes()[3] & (termios.ICANON | termios.ECHO), 0)
        since = len(term.output)
        term.send("y\r")
        self.wait_prompt(term, since)
        self.assertEqual(term.rows()[:5], want[0][:3] + [PROMPT + "y", "$"], term.dump())
        self.shell_says(term, "echo exit=$?", "exit=0")
        self.assert_scripts(self.doors, h.golden("doors"), SCRIPT_NAMES)


class ResizedWhileAsking(JobCase):
    # id, the question (from 0) at which the terminal changes, its new rows and columns, the
    # screen that the program then uses
    CASES = [
        ("80x25 grown to 100x40", 0, 40, 100, (40, 100)),
        ("80x25 shrunk to 40x12", 0, 12, 40, (12, 40)),
        ("80x25 shrunk to 40x12 at the seventh", 6, 12, 40, (12, 40)),
    ]

    def test_eight_answers_after_the_change(self):
        for name, at, rows, cols, screen in self.CASES:
            with self.subTest(name):
                self.fresh()
                self.check_answers(at, rows, cols, screen)

    def check_answers(self, at, rows, cols, screen):
        kept = {name: self.old_file(self.doors / name) for name in SCRIPT_NAMES}
        term = self.shell()
        term.send(f"clear; {RUN}\r")
        self.updater_of(term)
        for count, name in enumerate(SCRIPT_NAMES):
            asked = f"\\{name} Exists!\r\n{PROMPT}".encode()
            term.wait_for(lambda t: asked in t.output)
            if count == at:
                fcntl.ioctl(term.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
                term.screen.resize(rows, cols)
            since = len(term.output)
            term.send("n\r")
        self.wait_prompt(term, since)
        # The DOS screen of that size in the terminal's top left corner (rows 1 to its last
        # but one scroll), the shell's prompt on the row below the last answer.
        shown, cursor = drawn(dialogue(SCRIPT_NAMES, "n"), *screen)
        shown[cursor[0] - 1] = "$"
        self.assertEqual(term.rows(), shown + [""] * (rows - screen[0]), term.dump())
        self.assert_left(self.doors, {}, [], kept)

    def test_an_answer_begun_wider_keeps_the_cursor_off_the_last_row(self):
        # Begun after the prompt's 29 columns, then the terminal is 10x6: the answer's next echo
        # runs onto row 5, and the cursor after it stays there, never on row 6.
        self.old_file(self.doors / SCRIPT_NAMES[0])
        term = self.shell()
        term.send(f"clear; {RUN}\r")
        self.updater_of(term)
        term.wait_for(lambda t: PROMPT.encode() in t.output, timeout=10.0)
        term.send("ab")
        term.wait_for(lambda t: t.rows()[3] == PROMPT + "ab")
        since = len(term.output)
        fcntl.ioctl(term.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 6, 10, 0, 0))
        term.screen.resize(6, 10)
        term.wait_for(lambda t: len(t.output) > since)
        term.send("x")
        term.wait_for(lambda t: t.rows()[4].startswith("bx"))
        term.wait_for(lambda t: t.cursor() == (5, 3), timeout=1.0)
        since = len(term.output)
        term.send("\x03")
        term.wait_key_wait(shows="Hit any ke")
        term.send("\r")
        self.wait_prompt(term, since)

    def resize(self, term, rows, cols):
        """The terminal becomes rows x cols; returns once the program has drawn its screen again."""
        since = len(term.output)
        fcntl.ioctl(term.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        term.screen.resize(rows, cols)
        term.wait_for(lambda t: len(t.output) > since)

    def asked_first(self, *names):
        for name in names:
            self.old_file(self.doors / name)
        term = self.shell()
        term.send(f"clear; {RUN}\r")
        self.updater_of(term)
        term.wait_for(lambda t: t.rows()[3] == PROMPT.rstrip() and t.cursor() == (4, 30),
                      timeout=10.0)
        return term

    def test_shrunk_and_grown_back_while_typing_leaves_no_row_of_the_narrow_echo(self):
        # 20 characters at 80 columns, one more at 40 (it wraps onto row 5), one more back at 80
        # and Enter: row 5 is the empty row before the next question, not the 40-column wrap.
        term = self.asked_first(*SCRIPT_NAMES[:2])
        typed = "abcdefghijklmnopqrst"
        term.send(typed)
        term.wait_for(lambda t: t.rows()[3] == PROMPT + typed)
        self.resize(term, 25, 40)
        term.send("u")
        term.wait_for(lambda t: t.rows()[4] == "lmnopqrstu")
        self.assertEqual(term.rows()[3], PROMPT + "abcdefghijk")
        self.resize(term, 25, 80)
        term.send("v")
        term.wait_for(lambda t: t.rows()[3] == PROMPT + typed + "uv")
        self.assertEqual(term.rows()[4], "", term.dump())
        term.send("\r")
        term.wait_for(lambda t: t.rows()[5] == f"C:\\DOORS\\{SCRIPT_NAMES[1]} Exists!")
        self.assertEqual(term.rows()[3:7], [PROMPT + typed + "uv", "",
                                            f"C:\\DOORS\\{SCRIPT_NAMES[1]} Exists!",
                                            PROMPT.rstrip()],
                         term.dump())
        since = len(term.output)
        term.send("n\r")
        self.wait_prompt(term, since)

    def test_a_terminal_narrower_than_the_prompt_keeps_its_cells(self):
        # At 20 columns the prompt keeps "Overwrite This File?"; the answer goes where the
        # prompt would have wrapped (row 5, column 10), Backspace takes only the answer's
        # character, and back at 80 columns the answer follows the prompt's 29 columns.
        term = self.asked_first(SCRIPT_NAMES[0])
        self.resize(term, 25, 20)
        term.send("a")
        term.wait_for(lambda t: t.rows()[4] == " " * 9 + "a")
        self.assertEqual(term.rows()[3], "Overwrite This File?", term.dump())
        term.send("\b")
        term.wait_for(lambda t: t.rows()[4] == "")
        self.assertEqual(term.rows()[3], "Overwrite This File?", term.dump())
        self.resize(term, 25, 80)
        term.send("XY")
        term.wait_for(lambda t: "XY" in t.rows()[3])
        self.assertEqual(term.rows()[3:5], ["Overwrite This File?" + " " * 9 + "XY", ""],
                         term.dump())
        self.assertEqual(term.cursor(), (4, 32))
        since = len(term.output)
        term.send("\r")
        self.wait_prompt(term, since)


if __name__ == "__main__":
    unittest.main()
