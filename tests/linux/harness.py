"""Runs the built updater on a pseudo-terminal with a VT100 screen model, or with redirected streams."""

import concurrent.futures
import fcntl
import os
import pathlib
import re
import select
import shlex
import shutil
import struct
import subprocess
import tempfile
import termios
import time
import tty
import unittest

import pyte

ROWS, COLS = 25, 80
ANNOUNCEMENT = "Creating RUNGAMES.BAT and required Upload Batch Files."
PROMPT = "Overwrite This File? (Y/n) : "
REDO = "Redo from start"
MISSING_REPORT = [
    "** FATAL ERROR **",
    "Unable to create: RUNGAMES.BAT and required Upload Batch Files.",
    "DROMIKA directory information not found in environmnet.",
]
SCRIPT_NAMES = [
    "RUNGAMES.BAT",
    "EXTR1.BAT",
    "EXTRF.BAT",
    "EXTRG.BAT",
    "EXTRH.BAT",
    "EXTRX.BAT",
    "EXTRY.BAT",
    "EXTRZ.BAT",
]
UPLOAD_SIZES = [161, 165, 156, 135, 155, 158, 161]

# What an xterm sends for the keys of the line editor.
KEY = {
    "Enter": b"\r",
    "Esc": b"\x1b",
    "Tab": b"\t",
    "Backspace": b"\x7f",
    "Left": b"\x1b[D",
    "Right": b"\x1b[C",
    "Up": b"\x1b[A",
    "Down": b"\x1b[B",
    "Home": b"\x1b[H",
    "End": b"\x1b[F",
    "Ins": b"\x1b[2~",
    "Del": b"\x1b[3~",
    "CtrlLeft": b"\x1b[1;5D",
    "CtrlRight": b"\x1b[1;5C",
    "CtrlEnd": b"\x1b[1;5F",
    "CtrlHome": b"\x1b[1;5H",
    "F1": b"\x1bOP",
    "F5": b"\x1b[15~",
    "F12": b"\x1b[24~",
}


def ctrl(letter):
    return bytes([ord(letter.upper()) - 64])


GOLDEN = pathlib.Path(__file__).resolve().parent.parent / "golden"


def golden(which):
    """The eight expected files of golden/<which>, by name."""
    return {name: (GOLDEN / which / name).read_bytes() for name in SCRIPT_NAMES}


def expected_scripts(game_directory):
    """The eight files for any game directory: line 3 of the empty-directory fixture gets it twice."""
    files = golden("empty")
    bare = b"IF EXIST MINSLEFT.%1 DEL MINSLEFT.%1\r\n"
    g = game_directory.encode("latin-1")
    line3 = b"IF EXIST " + g + b"MINSLEFT.%1 DEL " + g + b"MINSLEFT.%1\r\n"
    assert files["RUNGAMES.BAT"].count(bare) == 1
    files["RUNGAMES.BAT"] = files["RUNGAMES.BAT"].replace(bare, line3)
    return files


def updater_path():
    path = os.environ.get("UPDATER", "")
    if not path or not os.access(path, os.X_OK):
        raise RuntimeError("set UPDATER to the built updater binary (CTest does)")
    return path


def side_by_side(calls):
    """The results of `calls` (functions of no argument), run at the same time: redirected runs
    on directories of their own, which spend their time waiting out the program's pause."""
    with concurrent.futures.ThreadPoolExecutor(max(1, len(calls))) as pool:
        return list(pool.map(lambda call: call(), calls))


def emulator():
    """What runs a foreign architecture's build here (qemu-user and its options), or nothing."""
    words = shlex.split(os.environ.get("EMULATOR", ""))
    return [shutil.which(words[0]) or words[0], *words[1:]] if words else []


def updater_command(*args):
    return [*emulator(), updater_path(), *args]


def base_env(home, extra=None):
    """A clean environment: nothing of the caller's DROMIKA or DOSDRIVE_* leaks in."""
    env = {"PATH": "/usr/bin:/bin", "TERM": "xterm", "HOME": str(home), "LANG": "C"}
    env.update(extra or {})
    return env


def sleeps_in(pid, kernel_wait):
    """Whether process `pid` sleeps in the kernel's `kernel_wait` (its wchan in /proc): under
    qemu-user too, whose guest's waits are the host's own calls."""
    try:
        with open(f"/proc/{pid}/wchan") as f:
            return f.read() == kernel_wait
    except OSError:
        return False


def waits_for_a_key(pid):
    """Whether process `pid` sleeps in a wait for input that has no time limit (a ppoll without
    a timeout: its third argument in /proc), as the program waits for the next key; the short
    wait that tells a lone Esc from a key sequence has one."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            arguments = f.read().split()
    except OSError:
        return False
    return sleeps_in(pid, "do_sys_poll") and len(arguments) > 3 and arguments[3] == "0x0"


def bytes_read(pid):
    """How many bytes process `pid` has read so far, from any file (rchar in /proc)."""
    try:
        with open(f"/proc/{pid}/io") as f:
            return int(next(line for line in f if line.startswith("rchar:")).split()[1])
    except (OSError, StopIteration):
        return 0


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
        text = re.sub(rb"\x1b\][^\x07\x1b]*(\x07|\x1b\\)", b"", bytes(self.output[since:]))
        return text.count(b"\x07")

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
        regions = re.findall(rb"\x1b\[(\d*)(?:;(\d*))?r", bytes(self.output))
        if not regions:
            return None
        top, bottom = (int(n or 0) for n in regions[-1])
        whole = top <= 1 and bottom in (0, ROWS)
        return None if whole else (top, bottom)

    def left_attributes_reset(self):
        """Whether the last character-attribute change is a reset to the defaults."""
        changes = re.findall(rb"\x1b\[([\d;]*)m", bytes(self.output))
        return not changes or changes[-1] in (b"", b"0")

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


def run_redirected(cwd, env, stdin_bytes=b"", args=(), pipe=False, timeout=20, command=None):
    """One run with standard input from a file (or a pipe) and standard output to a file."""
    command = command or updater_command(*args)
    with tempfile.TemporaryFile() as out:
        if pipe:
            proc = subprocess.Popen(command, cwd=cwd, env=env,
                                    stdin=subprocess.PIPE, stdout=out, stderr=subprocess.DEVNULL)
            try:
                proc.communicate(stdin_bytes, timeout=timeout)
            except BrokenPipeError:
                proc.wait(timeout)
        else:
            with tempfile.TemporaryFile() as inp:
                inp.write(stdin_bytes)
                inp.seek(0)
                proc = subprocess.run(command, cwd=cwd, env=env, stdin=inp,
                                      stdout=out, stderr=subprocess.DEVNULL, timeout=timeout)
        out.seek(0)
        return proc.returncode, out.read()


class Case(unittest.TestCase):
    """A fresh directory per test, holding DOORS/, with helpers for runs and files."""

    def setUp(self):
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="updater-e2e-"))
        self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        self.doors = self.root / "DOORS"
        self.doors.mkdir()

    def fresh(self):
        """A new directory for the next row of a table: the last row's clean-ups run first, so
        that terminals, mounts and directories do not pile up until the test ends."""
        self.doCleanups()
        self.setUp()

    def scratch(self):
        """Another directory like the test's own, with DOORS/ (returned with it), for a row of
        a table whose runs go side by side; removed when the test ends."""
        root = pathlib.Path(tempfile.mkdtemp(prefix="updater-e2e-"))
        self.addCleanup(shutil.rmtree, root, ignore_errors=True)
        (root / "DOORS").mkdir()
        return root, root / "DOORS"

    def env(self, dromika="C:\\DOORS\\", **extra):
        values = {} if dromika is None else {"DROMIKA": dromika}
        values.update(extra)
        return base_env(self.root, values)

    def terminal(self, dromika="C:\\DOORS\\", cwd=None, args=(), typed_ahead=b"", env=None,
                 stdin=None, prefill=False, cooked_ahead=b""):
        term = Terminal(cwd or self.root, env or self.env(dromika), args, typed_ahead, stdin,
                        prefill, cooked_ahead)
        self.addCleanup(term.close)
        return term

    def announced(self, term, timeout=5.0):
        """Waits for the announcement with the cursor below it, and for the pause after it."""
        term.wait_for(lambda t: t.rows()[0] == ANNOUNCEMENT and t.cursor() == (2, 1), timeout)
        term.wait_paused(timeout)

    def old_file(self, path, content=None, age=100000):
        """An existing script with old bytes and an old modification time; its (bytes, mtime)."""
        content = content if content is not None else b"OLD CONTENT\r\n" * 100
        path.write_bytes(content)
        when = time.time() - age
        os.utime(path, (when, when))
        return content, path.stat().st_mtime_ns

    def assert_kept(self, path, before):
        content, mtime = before
        self.assertEqual(path.read_bytes(), content, f"{path.name} changed")
        self.assertEqual(path.stat().st_mtime_ns, mtime, f"{path.name} touched")

    def assert_scripts(self, directory, expected, names=SCRIPT_NAMES):
        for name in names:
            self.assertEqual((directory / name).read_bytes(), expected[name], name)

    def assert_terminal_restored(self, term):
        """Modes as before, no scroll region and default attributes (pyte ignores CSI r)."""
        self.assertEqual(term.terminal_modes(), term.modes_before)
        self.assertIsNone(term.left_scroll_region())
        self.assertTrue(term.left_attributes_reset())

    def listing(self, directory=None):
        top = directory or self.root
        return sorted(str(p.relative_to(top)) for p in top.rglob("*"))
