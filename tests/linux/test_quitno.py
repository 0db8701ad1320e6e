"""The real quitno binary: exit codes and the exact bytes it writes, run through a shell."""

import os
import subprocess
import tempfile
import unittest

QUITNO = os.environ.get("QUITNO", os.path.join(os.path.dirname(__file__), "../../build/quitno"))

# Where the shell's split gives another answer than QUITNO's own: sh joins a quoted word and the
# characters right after it. The command lines that every platform shares, empty words and the
# message's bytes in a file among them, are rows of tests/scenarios/table.py.
# (id, the arguments as typed after the program name, exit code, bytes on standard output)
CASES = [
    ("shell joins quoted 62 and 7", '"62"7', 115, b""),
]


def run(command_line, **kwargs):
    """Runs quitno through /bin/sh with `command_line` after its name."""
    kwargs.setdefault("stdout", subprocess.PIPE)
    return subprocess.run(["/bin/sh", "-c", 'exec "$QUITNO" ' + command_line],
                          env=dict(os.environ, QUITNO=os.path.abspath(QUITNO)),
                          stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=10, **kwargs)


class ArgumentTable(unittest.TestCase):
    def test_cases(self):
        for case_id, arguments, code, output in CASES:
            with self.subTest(case_id):
                result = run(arguments)
                self.assertEqual(result.returncode, code)
                self.assertEqual(result.stdout, output)
                self.assertEqual(result.stderr, b"")


class Surroundings(unittest.TestCase):
    def test_failed_write_to_full_disk_is_ignored(self):
        with open("/dev/full", "wb") as full:
            result = run("6 2", stdout=full)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, b"")

    def test_closed_pipe_is_ignored(self):
        read_end, write_end = os.pipe()
        os.close(read_end)
        try:
            result = run("6 2", stdout=write_end)
        finally:
            os.close(write_end)
        self.assertEqual(result.returncode, 0)

    def test_closed_standard_output_is_ignored(self):
        result = run("6 2 >&-")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, b"")

    def test_reads_no_input_and_writes_no_file(self):
        with tempfile.TemporaryDirectory() as directory:
            # A pipe that never ends: reading it would hang the program.
            read_end, write_end = os.pipe()
            try:
                result = subprocess.run([os.path.abspath(QUITNO), "62"], cwd=directory,
                                        stdin=read_end, capture_output=True, timeout=10)
            finally:
                os.close(read_end)
                os.close(write_end)
            self.assertEqual(result.returncode, 62)
            self.assertEqual(os.listdir(directory), [])


if __name__ == "__main__":
    unittest.main()
