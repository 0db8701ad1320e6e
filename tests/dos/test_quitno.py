"""QUITNO.COM under DOSBox: the vectors put back, the message on the console and appended, too
little memory for its stack."""

import unittest

from dos_engine import SHELL_RELOADS, DosDrive, dump_screen
from engines import skip_on
from errorlevels import record_errorlevel

MESSAGE = b"Error in input\r\n"

# The command lines themselves are rows of tests/scenarios/table.py.


class QuitnoSurroundings(unittest.TestCase):
    def setUp(self):
        self.drive = DosDrive()
        self.addCleanup(self.drive.cleanup)
        self.drive.install("QUITNO")
        self.drive.install("VECTORS")

    def test_vectors_put_back_on_every_way_out(self):
        self.drive.run([
            "VECTORS V.TXT",
            "QUITNO",
            "VECTORS V.TXT",
            "QUITNO 62",
            "VECTORS V.TXT",
            "QUITNO 6 2 > OUT.TXT",
            "VECTORS V.TXT",
        ])
        lines = self.drive.read("V.TXT").decode().splitlines()
        self.assertEqual(len(lines), 4)
        self.assertEqual(len(set(lines)), 1, lines)

    def test_message_on_the_console(self):
        self.drive.install("SCRDUMP")
        self.drive.run(["CLS", "QUITNO 6 2", dump_screen("S.BIN")])
        screen = self.drive.screen("S.BIN")
        self.assertEqual(screen.row(1), "Error in input")
        self.assertEqual(screen.cursor, (2, 1))

    @skip_on("msdos4", SHELL_RELOADS)
    def test_too_little_memory_for_a_stack(self):
        # EATMEM leaves 256 paragraphs (4 KiB, less the environment): no room for a 4 KiB stack.
        self.drive.install("EATMEM")
        self.drive.install("SCRDUMP")
        self.drive.run(["CLS", "EATMEM 256", "QUITNO 62", record_errorlevel("one"),
                        "QUITNO 6 2 > OUT.TXT", record_errorlevel("two"), dump_screen("S.BIN")])
        self.assertEqual(self.drive.errorlevels(), {"one": 3, "two": 3})
        self.assertEqual(self.drive.read("OUT.TXT"), b"")
        screen = self.drive.screen("S.BIN")
        self.assertEqual(screen.rows()[:3],
                         ["Abnormal program termination", "Abnormal program termination", ""])

    @skip_on("msdos4", SHELL_RELOADS)
    def test_enough_memory_in_a_small_block(self):
        self.drive.install("EATMEM")
        self.drive.run(["EATMEM 1024", "QUITNO 62", record_errorlevel("one"),
                        "QUITNO 6 2 > OUT.TXT", record_errorlevel("two")])
        self.assertEqual(self.drive.errorlevels(), {"one": 62, "two": 0})
        self.assertEqual(self.drive.read("OUT.TXT"), MESSAGE)

    def test_message_appended_by_redirection(self):
        self.drive.run(["QUITNO 1 2 3 > OUT.TXT", "QUITNO 4 5 >> OUT.TXT"])
        self.assertEqual(self.drive.read("OUT.TXT"), MESSAGE * 2)


if __name__ == "__main__":
    unittest.main()
