"""UPDATER.EXE with its streams redirected by cmd: one of them while the other stays the console,
output to a device that refuses it."""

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


class OutputToADevice(wine.Case):
    def test_a_device_that_refuses_output_ends_the_run_with_its_error(self):
        # The prefix's COM9 is /dev/full, a character device that refuses every write, as a port
        # or a printer can. The report goes to standard error, as on DOS.
        link = wine.prefix() / "dosdevices" / "com9"
        link.unlink(missing_ok=True)
        link.symlink_to("/dev/full")
        self.addCleanup(link.unlink)
        shutil.copy(wine.program("UPDATER"), self.root / "UPDATER.EXE")
        code, _ = wine.cmd("UPDATER.EXE < NUL > COM9 2> ERR.TXT", self.root, self.env())
        self.assertEqual(code, 255)
        self.assertRegex((self.root / "ERR.TXT").read_bytes(), rb"^\r\nDisk full in module "
                         rb"UPDATER  at address [0-9A-F]{4}:[0-9A-F]{4}\r\n$")
        self.assertEqual(self.listing(self.doors), [])


if __name__ == "__main__":
    unittest.main()
