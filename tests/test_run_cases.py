"""run_cases.py's exit codes, on small modules of cases: a skip for CTest only when no case ran."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

RUN_CASES = pathlib.Path(__file__).resolve().parent / "run_cases.py"

CASES = """
import unittest

class Cases(unittest.TestCase):
    def test_passes(self):
        {passes}

    def test_skips(self):
        self.skipTest("not on this machine")

    def test_rows(self):
        for row in (1, 2):
            with self.subTest(row=row):
                {rows}
"""

SKIP = 'self.skipTest("not on this machine")'


class ExitCodes(unittest.TestCase):
    # (what it is, the body of test_passes, the body of each row of test_rows, exit code)
    TABLE = [
        ("every case skipped", SKIP, SKIP, 77),
        ("a case ran", "pass", SKIP, 0),
        ("a row ran", SKIP, "pass", 0),
        ("only the rows' first ran", SKIP, "if row == 2: " + SKIP, 0),
        ("a case failed, the rest skipped", "self.fail()", SKIP, 1),
        ("a row failed", SKIP, "self.assertEqual(row, 1)", 1),
    ]

    def test_exit_codes(self):
        for name, passes, rows, code in self.TABLE:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                module = pathlib.Path(folder) / "cases_here.py"
                module.write_text(CASES.format(passes=passes, rows=rows))
                done = subprocess.run([sys.executable, str(RUN_CASES), "cases_here"], cwd=folder,
                                      capture_output=True, text=True, timeout=60)
                self.assertEqual(done.returncode, code, done.stderr + done.stdout)


if __name__ == "__main__":
    unittest.main()
