"""One run on a pseudo-terminal whose output feeds a VT100 model (pyte): keys sent, the screen
read, and waits for the program's own state rather than for time."""

import fcntl
import os
import select
import struct
import subprocess
import tempfile
import termios
import time
import tty

import pyte

from . import screen
from .proc_state import bytes_read, sleeps_in, waits_for_a_key
from .program import emulator, updater_command

ROWS, COLS = 25, 80


def _take_terminal(terminal):
    """The pty becomes the run's controlling terminal, whichever streams it is."""
    return lambda: fcntl.ioctl(terminal, termios.TIOCSCTTY, 0)


class Terminal:
    """One run of updater on a pty of 80x25 (or `size`, rows and columns), its output fed to a
    terminal model."""

    def __init__(self, cwd, env, args=(), typed_ahead=b"", stdin=None, prefill=False,
                 cooked_ahead=b"", command=None, stdout=None, stderr=None, size=(ROWS, COLS)):
        self.master, self.slave = os.openpty()
        rows, cols = size
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        if typed_ahead:
            # Raw already, so the keys wait as typed instead of as a cooked line.
            tty.setraw(self.slave)
            os.write(self.master, typed_ahead)
        if cooked_ahead:
            self._type_in_line_mode(cooked_ahead)
        self.screen = pyte.Screen(cols, rows)
        self.stream = pyte.ByteStream(self.screen)
        if prefill:
            # What an earlier program left on the terminal, in colour.
            self.stream.feed(b"\x1b[44;33m" + b"#" * (rows * cols) + b"\x1b[0m\x1b[12;40H")
        self.modes_before = termios.tcgetattr(self.slave)
        self.output = bytearray()
        self.started = time.monotonic()
        self.proc = subprocess.Popen(
            command or updater_command(*args),
            cwd=cwd,
            env=env,
            stdin=self.slave if stdin is None else stdin,
            stdout=self.slave if stdout is None else stdout,
            stderr=self.standard_error(stderr) if command is None else stderr or self.slave,
            start_new_session=True,
            preexec_fn=_take_terminal(self.slave),
        )
        self.exit_code = None

    def _type_in_line_mode(self, line):
        """Types a line into the pty's own line mode, as at a shell, and waits until it is there."""
        assert line.endswith(b"\r"), "a cooked line counts as waiting once it is complete"
        os.write(self.master, line)
        deadline = time.monotonic() + 5
        while self.unread_input() < len(line):
            if time.monotonic() > deadline:
                raise AssertionError("the typed line never reached the terminal's input")
            time.sleep(0.01)

    def pump(self, timeout):
        """Feeds what the program wrote within `timeout` seconds; False when nothing came."""
        ready, _, _ = select.select([self.master], [], [], max(timeout, 0))
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return False
        self.output += data
        self.stream.feed(data)
        return bool(data)

    # What wait_reading() waits to see read: (the program's byte count read before, bytes sent).
    awaited = None

    def send(self, data):
        if isinstance(data, str):
            data = data.encode("latin-1")
        if self.awaited is None:
            self.awaited = (bytes_read(self.proc.pid), 0)
        self.awaited = (self.awaited[0], self.awaited[1] + len(data))
        os.write(self.master, data)

    def rows(self):
        return [line.rstrip() for line in self.screen.display]

    def cursor(self):
        """(row, column), counted from 1."""
        return (self.screen.cursor.y + 1, self.screen.cursor.x + 1)

    def bells(self, since=0):
        return screen.bells(bytes(self.output[since:]))

    emulator_report = None

    def standard_error(self, given=None):
        """Updater's standard error: the terminal, unless given. Under qemu-user a file instead, as
        qemu reports there (a guest's core dump) and the program itself never writes to it."""
        if given is None and emulator():
            given = self.emulator_report = tempfile.TemporaryFile()
        return self.slave if given is None else given

    def dump(self):
        lines = [f"{i + 1:2}|{row}" for i, row in enumerate(self.rows())]
        state = "running" if self.proc.poll() is None else f"exit {self.proc.returncode}"
        lines.append(f"cursor {self.cursor()}, {state}")
        if self.emulator_report:
            self.emulator_report.seek(0)
            lines.append(f"qemu-user's standard error: {self.emulator_report.read()!r}")
        return "\n".join(lines)

    def wait_for(self, what, timeout=5.0):
        """Waits until a row holds `what` (text) or `what(self)` is true; seconds it took."""
        test = what if callable(what) else (lambda t: any(what in row for row in t.rows()))
        start = time.monotonic()
        while True:
            if test(self):
                return time.monotonic() - start
            left = start + timeout - time.monotonic()
            if left <= 0:
                raise AssertionError(f"timed out waiting for {what!r}\n{self.dump()}")
            if not self.pump(min(left, 0.05)) and self.proc.poll() is not None:
                self.drain()
                if not test(self):
                    raise AssertionError(f"program ended before {what!r}\n{self.dump()}")

    def wait_key_wait(self, timeout=5.0, shows="Hit any key to return to system"):
        """Waits until the closing key prompt (a row that holds `shows`) waits for its key: the
        program hides the cursor while it throws keys away and shows it once a key counts."""
        return self.wait_for(lambda t: any(shows in row for row in t.rows())
                             and not t.screen.cursor.hidden, timeout)

    def wait_paused(self, timeout=5.0):
        """Waits until the program sleeps in its pause's wait for new keys (the only epoll wait
        it makes), so that a key sent now goes down during the pause, not before it."""
        deadline = time.monotonic() + timeout
        while not sleeps_in(self.proc.pid, "do_epoll_wait"):
            if time.monotonic() > deadline or self.proc.poll() is not None:
                raise AssertionError(f"the pause never began\n{self.dump()}")
            self.pump(0.005)

    def wait_reading(self, timeout=5.0, discarded=False):
        """Waits until the program has taken every key sent so far and waits for the next one.
        Sent keys travel to the terminal's input after the write returns, so the program's own
        count of bytes read must have grown by theirs as well; unless they may have been thrown
        away unread (`discarded`, as the key prompt does), once the screen shows they came."""
        before, sent = (0, 0) if discarded else self.awaited or (0, 0)
        deadline = time.monotonic() + timeout
        while (bytes_read(self.proc.pid) < before + sent or self.unread_input()
               or not waits_for_a_key(self.proc.pid)):
            if time.monotonic() > deadline or self.proc.poll() is not None:
                raise AssertionError(f"the program never waited for a key\n{self.dump()}")
            self.pump(0.005)
        self.awaited = None
        self.pump(0)

    def unread_input(self):
        """How many bytes sent to the program it has not read yet."""
        return struct.unpack("i", fcntl.ioctl(self.slave, termios.FIONREAD, b"\0" * 4))[0]

    def wait_row(self, row, text, timeout=5.0):
        return self.wait_for(lambda t: t.rows()[row - 1] == text, timeout)

    def wait_exit(self, timeout=10.0):
        """Waits for the end of the run and everything it wrote; its exit code."""
        deadline = time.monotonic() + timeout
        while self.proc.poll() is None:
            if time.monotonic() > deadline:
                self.close()
                raise AssertionError(f"program did not end\n{self.dump()}")
            self.pump(0.02)
        self.exit_code = self.proc.returncode
        self.drain()
        return self.exit_code

    # What the terminal held once the run had ended and drain() closed its slave side.
    unread_at_end = modes_at_end = None

    def drain(self):
        """Feeds everything the ended run wrote. The kernel moves a pty's bytes to the reading
        side in its own time, after the writer may have ended, so the reading side is read
        until it reports that no slave side is open any more, which it does only once nothing
        is left; what the tests look at on the slave side is taken before it is closed."""
        if self.slave is None:
            return
        self.unread_at_end = self.read_unread()
        self.modes_at_end = termios.tcgetattr(self.slave)
        os.close(self.slave)
        self.slave = None
        # Bounded for a process that the run left holding the terminal.
        deadline = time.monotonic() + 5
        while select.select([self.master], [], [], max(0, deadline - time.monotonic()))[0]:
            try:
                data = os.read(self.master, 65536)
            except OSError:  # EIO: no slave side is open and every byte was read
                break
            if not data:
                break
            self.output += data
            self.stream.feed(data)

    def read_unread(self):
        os.set_blocking(self.slave, False)
        try:
            return os.read(self.slave, 4096)
        except BlockingIOError:
            return b""

    def pending_input(self):
        """Keys still unread in the terminal once the program has ended."""
        return self.unread_at_end if self.slave is None else self.read_unread()

    def terminal_modes(self):
        return self.modes_at_end if self.slave is None else termios.tcgetattr(self.slave)

    def left_scroll_region(self):
        """The scroll region the output leaves set: None for the whole screen."""
        return screen.left_scroll_region(bytes(self.output), ROWS)

    def left_attributes_reset(self):
        """Whether the last character-attribute change is a reset to the defaults."""
        return screen.left_attributes_reset(bytes(self.output))

    def close(self):
        """Ends the run if it still goes on, and closes the terminal once: a number closed
        twice may by then be another file's."""
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for fd in (self.master, self.slave):
            if fd is not None:
                os.close(fd)
        self.master = self.slave = None
