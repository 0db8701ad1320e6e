"""Redirected runs: answers read byte by byte from a file or a pipe, the transcript on stdout."""

import os
import select
import shutil
import signal
import subprocess
import time
import unittest

import harness as h
from harness import ANNOUNCEMENT, PROMPT, SCRIPT_NAMES

CRLF = "\r\n"


def lines(*texts):
    return "".join(text + CRLF for text in texts).encode("latin-1")


class Transcripts(h.Case):
    def example_files(self):
        self.rungames = self.old_file(self.doors / "RUNGAMES.BAT")
        self.old_file(self.doors / "EXTRH.BAT")

    def check_example_files(self):
        self.assert_kept(self.doors / "RUNGAMES.BAT", self.rungames)
        self.assert_scripts(self.doors, h.golden("doors"), SCRIPT_NAMES[1:])

    EXAMPLE = lines(ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!", PROMPT + "n", "",
                    "C:\\DOORS\\EXTRH.BAT Exists!", PROMPT + "y")


    def test_answers_from_a_pipe(self):
        self.example_files()
        code, out = h.run_redirected(self.root, self.env(), b"n\r\ny\r\n", pipe=True)
        self.assertEqual(code, 0)
        self.assertEqual(out, self.EXAMPLE)
        self.check_example_files()

    def test_each_question_is_written_before_its_answer_is_read_from_a_pipe(self):
        # A program at the other end of both pipes answers each question only once it sees it.
        self.example_files()
        proc = subprocess.Popen(h.updater_command(), cwd=self.root, env=self.env(),
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        out = b""
        for path, answer in (("RUNGAMES.BAT", b"n\r"), ("EXTRH.BAT", b"y\r")):
            question = f"C:\\DOORS\\{path} Exists!\r\n{PROMPT}".encode()
            deadline = time.monotonic() + 10
            while not out.endswith(question):
                left = max(0, deadline - time.monotonic())
                ready = select.select([proc.stdout], [], [], left)[0]
                self.assertTrue(ready, f"no question for {path} before its answer: {out!r}")
                out += os.read(proc.stdout.fileno(), 4096)
            proc.stdin.write(answer)
            proc.stdin.flush()
        proc.stdin.close()
        out += proc.stdout.read()
        proc.stdout.close()
        self.assertEqual(proc.wait(10), 0)
        self.assertEqual(out, self.EXAMPLE)
        self.check_example_files()


    def run_broken_in_the_pause(self, answers, held=False):
        """A run with answers from a file and a SIGINT (Ctrl-Break) once the announcement is
        out, in the pause; its exit code and output. `held`: strace holds the program for 0.7 s
        on its way back from the announcement's write, as a busy machine may, so that the SIGINT
        comes before the program has gone on to its pause."""
        with open(self.root / "answers.txt", "wb") as f:
            f.write(answers)
        command = h.updater_command()
        if held:
            command = ["strace", "-o", "/dev/null", "-e", "trace=write",
                       "-e", "inject=write:delay_exit=700000:when=1", *command]
        with open(self.root / "answers.txt", "rb") as answers_file:
            proc = subprocess.Popen(command, cwd=self.root, env=self.env(),
                                    stdin=answers_file, stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        out = b""
        while ANNOUNCEMENT.encode() + b"\r\n" not in out:
            ready = select.select([proc.stdout], [], [], 10)[0]
            self.assertTrue(ready, f"no announcement: {out!r}")
            out += os.read(proc.stdout.fileno(), 4096)
        if held:
            with open(f"/proc/{proc.pid}/task/{proc.pid}/children") as children:
                os.kill(int(children.read().split()[0]), signal.SIGINT)
        else:
            proc.send_signal(signal.SIGINT)
        out += proc.stdout.read()
        proc.stdout.close()
        return proc.wait(10), out

    def test_ctrl_break_in_the_pause_breaks_at_the_first_question(self):
        # The answers in the file never wait: the break is taken before the first is read.
        self.example_files()
        code, out = self.run_broken_in_the_pause(b"y\ry\r")
        self.assertEqual(code, 0)
        self.assertEqual(out, lines(ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!")
                         + (PROMPT + "*Break*").encode())
        self.assert_kept(self.doors / "RUNGAMES.BAT", self.rungames)
        self.assertEqual(self.listing(self.doors), ["EXTRH.BAT", "RUNGAMES.BAT"])

    @unittest.skipUnless(shutil.which("strace"), "needs strace")
    def test_ctrl_break_as_the_announcement_shows_breaks_at_the_first_question(self):
        # The break comes while the program is still on its way from the announcement to the
        # pause: it counts as one in the pause.
        self.example_files()
        code, out = self.run_broken_in_the_pause(b"y\ry\r", held=True)
        self.assertEqual(code, 0)
        self.assertEqual(out, lines(ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!")
                         + (PROMPT + "*Break*").encode())
        self.assert_kept(self.doors / "RUNGAMES.BAT", self.rungames)

    def test_ctrl_break_in_the_pause_without_a_question_lets_the_run_end(self):
        code, out = self.run_broken_in_the_pause(b"y\ry\r")
        self.assertEqual(code, 0)
        self.assertEqual(out, lines(ANNOUNCEMENT))
        self.assert_scripts(self.doors, h.golden("doors"))


class InputBytes(h.Case):
    # (bytes of standard input, the existing RUNGAMES.BAT is kept): each byte means its key.
    # Those whose echo every platform shows alike are rows of tests/scenarios/table.py; here the
    # characters that each console draws in its own way (DEL, Ctrl-A), which go into the answer.
    CASES = [
        (b"xn\x0b\x7f\r", False),
        (b"n\x01\r", False),
    ]

    def test_bytes_mean_keys(self):
        folders = [self.scratch() for _ in self.CASES]
        befores = [self.old_file(doors / "RUNGAMES.BAT") for _, doors in folders]
        results = h.side_by_side([
            lambda root=root, data=data: h.run_redirected(root, h.base_env(root, {
                "DROMIKA": "C:\\DOORS\\"}), data)
            for (root, _), (data, _) in zip(folders, self.CASES)])
        for (data, kept), (_, doors), before, (code, out) in zip(self.CASES, folders, befores,
                                                                 results):
            with self.subTest(data=data[:40]):
                self.assertEqual(code, 0, out)
                self.assertEqual(out.count(PROMPT.encode()), 1 + data.count(b","))
                if kept:
                    self.assert_kept(doors / "RUNGAMES.BAT", before)
                else:
                    self.assert_scripts(doors, h.golden("doors"), ["RUNGAMES.BAT"])
                self.assert_scripts(doors, h.golden("doors"), SCRIPT_NAMES[1:])


if __name__ == "__main__":
    unittest.main()
