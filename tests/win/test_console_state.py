"""UPDATER.EXE gives the console back as it found it: input mode, code pages, colour, cursor."""

import shutil
import unittest

import wine
from wine import h

KEY_PROMPT = "Hit any key to return to system"


class ConsoleGivenBack(wine.Case):
    def setUp(self):
        super().setUp()
        for name in ("UPDATER", "CONPROBE"):
            shutil.copy(wine.program(name), self.root / f"{name}.EXE")

    def run_between_probes(self, dromika, answer, code):
        """UPDATER.EXE between two looks at the console, by CONPROBE AROUND; its console dialogue
        is `answer(term)`. Gives the two looks."""
        term = self.terminal(dromika, name="CONPROBE", args=("AROUND", "STATE.TXT", "UPDATER.EXE"))
        answer(term)
        self.assertEqual(term.wait_exit(wine.START_TIMEOUT), code, term.dump())
        before, after = (self.root / "STATE.TXT").read_text().splitlines()
        # The look before shows what CONPROBE SET chose, none of which UPDATER uses.
        self.assertRegex(before, r"^input mode [0-9a-f]+, code pages 850 850, colour 1e, cursor 50 1$")
        return before, after

    def test_normal_end(self):
        (self.doors / "RUNGAMES.BAT").write_bytes(b"OLD\r\n")

        def answer(term):
            self.announced(term)
            term.send("n\r")  # n ends the pause and is the answer

        before, after = self.run_between_probes(None, answer, 0)
        self.assertEqual(after, before)

    def test_fatal_report(self):
        def answer(term):
            self.announced(term)
            term.send("z")  # ends the pause; the key prompt throws it away
            term.wait_key_wait(wine.START_TIMEOUT)
            term.wait_for(lambda t: t.cursor() == (5, len(KEY_PROMPT) + 1), wine.START_TIMEOUT)
            term.send("x")

        before, after = self.run_between_probes(wine.win_path(self.root) + "\\NOWHERE\\", answer,
                                                255)
        self.assertEqual(after, before)

    def test_break(self):
        (self.doors / "RUNGAMES.BAT").write_bytes(b"OLD\r\n")

        def answer(term):
            self.announced(term)
            term.send("y")  # ends the pause; the Ctrl-C goes once its echo is read (wine.py)
            self.echoed(term, 4, h.PROMPT + "y")
            term.send("\x03")
            term.wait_key_wait(wine.START_TIMEOUT)
            term.send("x")

        before, after = self.run_between_probes(None, answer, 0)
        self.assertEqual(after, before)


if __name__ == "__main__":
    unittest.main()
