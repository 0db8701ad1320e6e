"""UPDATER.EXE with one of its streams redirected by cmd: the other stays the console."""

import shutil
import unittest

import wine
from wine import h

CRLF = b"\r\n"


class OneStreamRedirected(wine.Case):
    def setUp(self):
        super().setUp()
        shutil.copy(wine.program("UPDATER"), self.root / "UPDATER.EXE")
        (self.doors / "RUNGAMES.BAT").write_bytes(b"OLD\r\n")
        (self.doors / "EXTRH.BAT").write_bytes(b"OLD\r\n")

    def test_keys_from_the_console_output_to_a_file(self):
        term = self.terminal(command=[wine.WINE, "cmd", "/c", "UPDATER.EXE > OUT.TXT"])
        out = self.root / "OUT.TXT"
        prompt = h.PROMPT.encode()

        def asking(number):
            data = out.read_bytes() if out.exists() else b""
            return data.count(prompt) == number and data.endswith(prompt)

        # Nothing shows; the questions wait for keys all the same.
        for number, answer in enumerate(("n", "y"), 1):
            term.wait_for(lambda t: asking(number), wine.START_TIMEOUT)
            term.send(answer + "\r")
        self.assertEqual(term.wait_exit(wine.START_TIMEOUT), 0)
        expected = h.ANNOUNCEMENT.encode() + CRLF
        for name, answer in (("RUNGAMES.BAT", b"n"), ("EXTRH.BAT", b"y")):
            expected += (CRLF + (self.dromika + name).encode() + b" Exists!" + CRLF
                         + h.PROMPT.encode() + answer + CRLF)
        self.assertEqual((self.root / "OUT.TXT").read_bytes(), expected)
        self.assertEqual((self.doors / "RUNGAMES.BAT").read_bytes(), b"OLD\r\n")
        self.assertEqual((self.doors / "EXTRH.BAT").read_bytes(),
                         h.expected_scripts(self.dromika)["EXTRH.BAT"])


if __name__ == "__main__":
    unittest.main()
