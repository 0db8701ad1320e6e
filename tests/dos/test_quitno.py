"""QUITNO.COM under DOSBox: errorlevels read back by the shell's IF ERRORLEVEL, exact output."""

import unittest

from dosbox import DosDrive, dump_screen, record_errorlevel

MESSAGE = b"Error in input\r\n"

# (id, the command tail as written after QUITNO in the batch, errorlevel, standard output)
CASES = [
    ("no argument", "", 0, b""),
    # DOSBox's shell drops trailing blanks and tabs, so this tail reaches QUITNO empty.
    ("blanks and tabs only", "  \t \t ", 0, b""),
    ("62 after blanks and tabs", "  \t \t  62", 62, b""),
    ("two arguments", " 6 2", 0, MESSAGE),
    ("three valid numbers", " 1 2 3", 0, MESSAGE),
    ("four arguments", " 62 62 62 62", 0, MESSAGE),
    ("quoted 6 blank 2", ' "6 2"', 6, b""),
    ("empty quotes then 62", ' "" 62', 62, b""),
    ("quoted 62 glued to 7", ' "62"7', 0, MESSAGE),
    ("quoted blanks before 62", ' "   62"', 62, b""),
    ("62", " 62", 62, b""),
    ("1", " 1", 1, b""),
    ("255", " 255", 255, b""),
    ("256", " 256", 0, b""),
    ("300", " 300", 44, b""),
    ("999", " 999", 231, b""),
    ("-1", " -1", 255, b""),
    ("-62", " -62", 194, b""),
    ("-256", " -256", 0, b""),
    ("062", " 062", 62, b""),
    ("+7", " +7", 7, b""),
    ("7abc", " 7abc", 7, b""),
    ("6.9", " 6.9", 6, b""),
    ("0x10", " 0x10", 0, b""),
    ("1e3", " 1e3", 1, b""),
    ("abc", " abc", 0, b""),
    ("lone minus", " -", 0, b""),
    ("lone plus", " +", 0, b""),
    ("plus minus 5", " +-5", 0, b""),
    ("quoted minus blank 5", ' "- 5"', 0, b""),
    ("twenty nines", " " + "9" * 20, 255, b""),
    ("comma is no separator", " 6,2", 6, b""),
    ("escaped quote is a character", ' \\"62', 0, b""),
    ("escaped quote opens no run", ' \\"6 2', 0, MESSAGE),
    ("unclosed quote", ' "62', 62, b""),
    ("unclosed quote with blanks", ' " 7 9', 7, b""),
    ("120 characters", " " + "0" * 118 + "62", 62, b""),
]

# Before each case the errorlevel is set to this, so that a case that leaves it alone shows.
PRESET = 77


class QuitnoTable(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.drive = DosDrive()
        drive = cls.drive
        drive.install("QUITNO")
        drive.install("STANDIN", "PRESET")
        drive.write("PRESET.COD", ("%d " % PRESET) * len(CASES))
        lines = []
        for number, (_, tail, _, _) in enumerate(CASES):
            lines.append("PRESET")
            # The redirection goes first: DOSBox would take it for part of an open quote.
            lines.append("QUITNO > OUT%d.TXT%s" % (number, tail))
            lines.append(record_errorlevel("case%d" % number))
        drive.run(lines)
        cls.levels = drive.errorlevels()

    @classmethod
    def tearDownClass(cls):
        cls.drive.cleanup()

    def test_errorlevels(self):
        for number, (case_id, _, level, _) in enumerate(CASES):
            with self.subTest(case_id):
                self.assertEqual(self.levels.get("case%d" % number), level)

    def test_standard_output(self):
        for number, (case_id, _, _, output) in enumerate(CASES):
            with self.subTest(case_id):
                self.assertEqual(self.drive.read("OUT%d.TXT" % number), output)

    def test_preset_took_effect(self):
        # The stand-in really moves the errorlevel, or the cases above would prove nothing.
        drive = DosDrive()
        self.addCleanup(drive.cleanup)
        drive.install("STANDIN", "PRESET")
        drive.write("PRESET.COD", "%d" % PRESET)
        drive.run(["PRESET", record_errorlevel("preset")])
        self.assertEqual(drive.errorlevels(), {"preset": PRESET})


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
