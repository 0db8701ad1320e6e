"""Helpers for the signal and terminal suites: runs on a pty of any size, a disk whose writes to one
script are held, and the files a run leaves."""

import fcntl
import os
import pathlib
import signal
import struct
import subprocess
import termios
import time

import pyte

import faults as f
from faults import KEY_PROMPT, h  # noqa: F401

HERE = pathlib.Path(__file__).resolve().parent


# What the tests send; that the caller of the tests ignores one (a shell's background job
# ignores SIGINT) must not decide the outcome.
SENT = (signal.SIGTERM, signal.SIGHUP, signal.SIGINT)


def _own_terminal(ignored):
    def apply():
        for number in set(SENT) | set(ignored):
            signal.signal(number, signal.SIG_IGN if number in ignored else signal.SIG_DFL)
        fcntl.ioctl(1, termios.TIOCSCTTY, 0)

    return apply


class SizedTerminal(h.Terminal):
    """A run on a pty of rows x cols (0 x 0: a pty whose size was never set, shown as 80x25).
    The signals in `ignored` start ignored, as nohup or a background job leaves them; the other
    signals that the tests send start with their default action."""

    def __init__(self, cwd, env, rows, cols, ignored=()):
        self.master, self.slave = os.openpty()
        if rows and cols:
            fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        self.screen = pyte.Screen(cols or h.COLS, rows or h.ROWS)
        self.stream = pyte.ByteStream(self.screen)
        self.modes_before = termios.tcgetattr(self.slave)
        self.output = bytearray()
        self.started = time.monotonic()
        self.proc = subprocess.Popen(
            h.updater_command(), cwd=cwd, env=env, stdin=self.slave, stdout=self.slave,
            stderr=self.standard_error(), start_new_session=True,
            preexec_fn=_own_terminal(ignored))
        self.exit_code = None


class SignalCase(f.FaultCase):
    def terminal(self, dromika="C:\\DOORS\\", env=None, rows=25, cols=80, ignored=()):
        term = SizedTerminal(self.root, env or self.env(dromika), rows, cols, ignored)
        self.addCleanup(term.close)
        return term

    def held_disk(self, name):
        """Mounts held_disk.py, whose writes to `name` wait for release(); gives its directory."""
        where, control = self.root / "held", self.root / "control"
        where.mkdir()
        control.mkdir()
        self.control = control
        return self.fuse_disk(where, [str(HERE / "held_disk.py"), str(where), name, str(control)],
                              before_unmount=(control / "go").touch)

    def held_writes(self):
        """(offset, length) of each write to the held file so far."""
        try:
            text = (self.control / "writes").read_text()
        except FileNotFoundError:
            return []
        return [tuple(int(n) for n in line.split()) for line in text.splitlines()]

    def release(self):
        (self.control / "go").touch()

    def assert_left(self, directory, expected, written, kept, in_hand=None):
        """The scripts `written` are whole, the `kept` ones as they were, `in_hand` holds the start
        of its bytes as far as its writes reached, and there is nothing else."""
        self.assert_scripts(directory, expected, written)
        for name, before in kept.items():
            self.assert_kept(directory / name, before)
        names = set(written) | set(kept)
        if in_hand:
            end = max((offset + length for offset, length in self.held_writes()), default=0)
            self.assertEqual((directory / in_hand).read_bytes(), expected[in_hand][:end], in_hand)
            names.add(in_hand)
        self.assertEqual(sorted(os.listdir(directory)), sorted(names))

    def assert_ended_by(self, term, number):
        """Ended by the signal itself, with the terminal given back first."""
        self.assertEqual(term.wait_exit(), -number, term.dump())
        self.assert_terminal_restored(term)

    def assert_break(self, term, typed=""):
        """The break report after `typed` on the current question, the key wait, exit code 0."""
        term.wait_key_wait()
        rows = term.rows()
        row = rows.index(KEY_PROMPT)
        self.assertEqual(rows[row - 1], h.PROMPT + typed + "*Break*", term.dump())
        term.send("x")
        self.assertEqual(term.wait_exit(), 0, term.dump())
        self.assertEqual(term.cursor(), (row + 2, 1))
        self.assert_terminal_restored(term)


SHELL_PROMPT = "$ "


def in_session(session, name):
    """Pids of the processes named `name` in the session that `session` leads."""
    found = []
    for entry in pathlib.Path("/proc").iterdir():
        try:
            fields = (entry / "stat").read_text().rsplit(")", 1)
            comm = fields[0].split("(", 1)[1]
            sid = int(fields[1].split()[3])
        except (OSError, ValueError, IndexError):
            continue
        if comm == name and sid == session:
            found.append(int(entry.name))
    return found


class ShellCase(SignalCase):
    """An interactive bash with job control on the 80x25 pty, as a sysop's shell."""

    def shell(self):
        env = self.env()
        # $EMULATOR "$UPDATER" runs it, through qemu-user for a foreign build.
        env.update({"PS1": SHELL_PROMPT, "UPDATER": h.updater_path(), "INPUTRC": "/dev/null",
                    "EMULATOR": " ".join(h.emulator())})
        term = h.Terminal(self.root, env, command=["bash", "--norc", "--noprofile", "-i"])
        self.addCleanup(term.close)
        self.wait_prompt(term, 0)
        return term

    def wait_prompt(self, term, since):
        """Waits until the shell has written its prompt after output[since:]."""
        term.wait_for(lambda t: SHELL_PROMPT.encode() in t.output[since:])

    def updater_of(self, term):
        """The updater that the shell started (as a job of its own, or in a pipeline)."""
        pids = []
        name = pathlib.Path(h.updater_command()[0]).name[:15]  # as the kernel keeps it
        term.wait_for(lambda t: pids.extend(in_session(t.proc.pid, name)) or pids)
        return pids[0]

    def shell_says(self, term, command, answer):
        """Runs `command` at the prompt and waits for a row that holds `answer`."""
        since = len(term.output)
        term.send(command + "\r")
        term.wait_for(lambda t: answer.encode() in t.output[since:])
