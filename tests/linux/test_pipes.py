"""Pipes as DOS never had them: a reader that goes away, and pipes or a terminal that someone has
put in non-blocking mode. Output that cannot be written is lost and the run goes on; a
non-blocking stream is waited for, never taken as ended or as full for good."""

import fcntl
import os
import platform
import select
import signal
import subprocess
import time
import unittest

import harness as h
from harness import ANNOUNCEMENT, PROMPT, REDO, SCRIPT_NAMES

CRLF = "\r\n"
TIMEOUT = 20


def lines(*texts):
    return "".join(text + CRLF for text in texts).encode("latin-1")


def broken_pipes(ignored):
    """How the caller left SIGPIPE: ignored, or with its default action (subprocess's own)."""
    def apply():
        signal.signal(signal.SIGPIPE, signal.SIG_IGN if ignored else signal.SIG_DFL)
    return apply


def read_until(fd, ending, deadline):
    out = b""
    while not out.endswith(ending):
        left = deadline - time.monotonic()
        ready = select.select([fd], [], [], max(left, 0))[0]
        if not ready:
            raise AssertionError(f"no {ending!r} in {out!r}")
        data = os.read(fd, 4096)
        if not data:
            raise AssertionError(f"output ended before {ending!r}: {out!r}")
        out += data
    return out


class PipeCase(h.Case):
    def setUp(self):
        super().setUp()
        self.rungames = self.old_file(self.doors / "RUNGAMES.BAT")
        self.old_file(self.doors / "EXTRH.BAT")

    def check_files(self):
        """RUNGAMES.BAT was answered n, EXTRH.BAT y, the others written without a question."""
        self.assert_kept(self.doors / "RUNGAMES.BAT", self.rungames)
        self.assert_scripts(self.doors, h.golden("doors"), SCRIPT_NAMES[1:])

    def start(self, stdin, stdout, preexec=None):
        proc = subprocess.Popen(h.updater_command(), cwd=self.root, env=self.env(), stdin=stdin,
                                stdout=stdout, stderr=subprocess.DEVNULL, preexec_fn=preexec)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        return proc


class ReaderGone(PipeCase):
    """Standard output is a pipe whose reader closes its end."""

    def test_closed_before_the_first_write(self):
        for ignored in (False, True):
            for answers in ("file", "pipe"):
                with self.subTest(sigpipe_ignored=ignored, answers=answers):
                    self.setUp()
                    read_end, write_end = os.pipe()
                    os.close(read_end)
                    if answers == "file":
                        with open(self.root / "answers", "wb") as f:
                            f.write(b"n\ry\r")
                        with open(self.root / "answers", "rb") as stdin:
                            proc = self.start(stdin, write_end, broken_pipes(ignored))
                    else:
                        proc = self.start(subprocess.PIPE, write_end, broken_pipes(ignored))
                        proc.stdin.write(b"n\ry\r")
                        proc.stdin.close()
                    os.close(write_end)
                    self.assertEqual(proc.wait(TIMEOUT), 0)
                    self.check_files()

    def test_closed_after_the_first_question(self):
        for ignored in (False, True):
            with self.subTest(sigpipe_ignored=ignored):
                self.setUp()
                read_end, write_end = os.pipe()
                proc = self.start(subprocess.PIPE, write_end, broken_pipes(ignored))
                os.close(write_end)
                question = f"C:\\DOORS\\RUNGAMES.BAT Exists!\r\n{PROMPT}".encode()
                read_until(read_end, question, time.monotonic() + TIMEOUT)
                os.close(read_end)
                # The second question and its answer's echo now have nowhere to go.
                proc.stdin.write(b"n\ry\r")
                proc.stdin.close()
                self.assertEqual(proc.wait(TIMEOUT), 0)
                self.check_files()


class NonBlocking(PipeCase):
    TRANSCRIPT = lines(ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!", PROMPT + "n", "",
                       "C:\\DOORS\\EXTRH.BAT Exists!", PROMPT + "y")

    def test_input_pipe_waits_for_its_answers(self):
        read_end, write_end = os.pipe()
        os.set_blocking(read_end, False)  # the one open file description both ends share
        out_read, out_write = os.pipe()
        proc = self.start(read_end, out_write)
        os.close(read_end)
        os.close(out_write)
        deadline = time.monotonic() + TIMEOUT
        out = b""
        for path, answer in (("RUNGAMES.BAT", b"n\r"), ("EXTRH.BAT", b"y\r")):
            out += read_until(out_read, f"C:\\DOORS\\{path} Exists!\r\n{PROMPT}".encode(),
                              deadline)
            os.write(write_end, answer)
        os.close(write_end)
        self.assertEqual(proc.wait(TIMEOUT), 0)
        out += os.read(out_read, 65536)
        os.close(out_read)
        self.assertEqual(out, self.TRANSCRIPT)
        self.check_files()

    def test_output_pipe_waits_for_room(self):
        # Many refused lines make more output than the pipe holds.
        refusals = 2000
        with open(self.root / "answers", "wb") as f:
            f.write(b"n,y\r" * refusals + b"n\ry\r")
        read_end, write_end = os.pipe()
        capacity = fcntl.fcntl(read_end, fcntl.F_GETPIPE_SZ)
        os.set_blocking(write_end, False)
        with open(self.root / "answers", "rb") as stdin:
            proc = self.start(stdin, write_end)
        # Read nothing until the pipe is full (or the run is over), then everything.
        deadline = time.monotonic() + TIMEOUT
        while proc.poll() is None and select.select([], [write_end], [], 0)[1]:
            self.assertLess(time.monotonic(), deadline, "the pipe never filled")
            time.sleep(0.01)
        os.close(write_end)
        out = b""
        while data := os.read(read_end, 65536):
            out += data
        os.close(read_end)
        self.assertEqual(proc.wait(TIMEOUT), 0)
        refused = lines(PROMPT + "n,y", "", REDO)
        expected = (lines(ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!") + refused * refusals
                    + lines(PROMPT + "n", "", "C:\\DOORS\\EXTRH.BAT Exists!", PROMPT + "y"))
        self.assertGreater(len(expected), capacity + 4096)  # a write past the full pipe
        self.assertEqual(out, expected)
        self.check_files()

    def test_terminal_waits_for_room_and_for_keys(self):
        if platform.machine() != "x86_64":
            self.skipTest("tells the wait for room by poll's x86-64 system call number")
        if h.emulator():
            self.skipTest("under qemu-user, /proc shows the emulator's system calls, not the "
                          "program's")
        term = self.terminal()
        self.announced(term)
        os.set_blocking(term.slave, False)  # the terminal's one open file description
        refusals = 1500  # far more screen output than the terminal holds unread
        term.send(b"n,y\r" * refusals + b"n\ry\r")
        deadline = time.monotonic() + TIMEOUT
        while term.proc.poll() is None and not self.waits_for_room(term.proc.pid):
            self.assertLess(time.monotonic(), deadline, "the terminal never filled")
            time.sleep(0.01)
        self.assertEqual(term.wait_exit(TIMEOUT), 0, term.dump())
        self.assertEqual(term.output.count(REDO.encode()), refusals)
        self.assertEqual(term.rows()[19:24], [PROMPT + "n", "", "C:\\DOORS\\EXTRH.BAT Exists!",
                                              PROMPT + "y", ""], term.dump())
        self.assertEqual(term.cursor(), (24, 1))
        self.check_files()

    @staticmethod
    def waits_for_room(pid):
        """Whether the program sits in poll(2), as it does only while its output waits."""
        try:
            with open(f"/proc/{pid}/syscall") as f:
                return f.read().split()[0] == "7"
        except (OSError, IndexError):
            return False


if __name__ == "__main__":
    unittest.main()
