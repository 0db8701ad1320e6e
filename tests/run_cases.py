"""Runs unittest modules as `python3 -m unittest -v` does, for CTest: exits with SKIPPED when
not one case ran, every one skipped for want of something this machine lacks (root, FUSE, a mount)
or for an engine or platform that the cases are not for."""

import os
import sys
import unittest

# CTest's SKIP_RETURN_CODE for these tests (tests/CMakeLists.txt); automake's code for a skip.
SKIPPED = 77


class CountingResult(unittest.TextTestResult):
    """Also keeps the cases that ran: passed, or passed in one of their subtests at least."""

    def startTestRun(self):
        super().startTestRun()
        self.ran = set()

    def addSuccess(self, test):
        super().addSuccess(test)
        self.ran.add(test.id())

    def addSubTest(self, test, subtest, err):
        super().addSubTest(test, subtest, err)
        if err is None:
            self.ran.add(test.id())


def exit_code(result):
    if not result.wasSuccessful():
        return 1
    return SKIPPED if result.skipped and not result.ran else 0


def main():
    # As with -m unittest, the modules come from the working directory.
    sys.path.insert(0, os.getcwd())
    runner = unittest.TextTestRunner(resultclass=CountingResult, verbosity=2)
    program = unittest.main(module=None, argv=[sys.argv[0], *sys.argv[1:]], testRunner=runner,
                            exit=False)
    result = program.result
    if exit_code(result) == SKIPPED:
        print(f"every case of the {result.testsRun} that started skipped: reported as a skip")
    sys.exit(exit_code(result))


if __name__ == "__main__":
    main()
