"""DOS attributes on host files: read-only scripts are asked about, hidden and system ones are not."""

import os
import unittest

import harness as h
from harness import ANNOUNCEMENT, PROMPT, SCRIPT_NAMES

ATTRIBUTE = "user.DOSATTRIB"


def set_attributes(path, bits):
    os.setxattr(path, ATTRIBUTE, b"0x%x" % bits)


def attributes(path):
    return int(os.getxattr(path, ATTRIBUTE).decode(), 16)


class Attributes(h.Case):
    def setUp(self):
        super().setUp()
        probe = self.root / "probe"
        probe.touch()
        try:
            set_attributes(probe, 0x20)
        except OSError as error:
            self.skipTest(f"no user extended attributes here: {error}")
        probe.unlink()

    def ask_once(self, answer):
        term = self.terminal()
        self.announced(term)
        term.send(answer + "\r")
        self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(term.rows()[:5], [
            ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!", (PROMPT + answer).rstrip(), ""
        ], term.dump())
        self.assert_scripts(self.doors, h.golden("doors"), SCRIPT_NAMES[1:])

    def not_asked(self):
        term = self.terminal()
        self.announced(term)
        term.send("x")
        self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(term.rows()[1:], [""] * 24, term.dump())
        self.assert_scripts(self.doors, h.golden("doors"))


    def test_read_only_by_attribute_is_asked_and_kept_with_n(self):
        path = self.doors / "RUNGAMES.BAT"
        before = self.old_file(path)
        set_attributes(path, 0x21)
        self.ask_once("N")
        self.assert_kept(path, before)
        self.assertEqual(attributes(path), 0x21)

    def test_archive_mark_makes_no_difference(self):
        path = self.doors / "RUNGAMES.BAT"
        self.old_file(path)
        set_attributes(path, 0x20)
        self.ask_once("y")
        self.assertEqual(path.read_bytes(), h.golden("doors")["RUNGAMES.BAT"])

    def test_hidden_and_system_scripts_are_replaced_without_a_question(self):
        for bits in (0x2, 0x4, 0x6, 0x22):
            with self.subTest(attributes=hex(bits)):
                self.fresh()
                path = self.doors / "RUNGAMES.BAT"
                self.old_file(path)
                set_attributes(path, bits)
                inode = path.stat().st_ino
                self.not_asked()
                self.assertEqual(path.stat().st_ino, inode, "opened and cut, not re-created")
                self.assertEqual(attributes(path), bits, "attributes kept")

    def test_replaced_file_keeps_its_permissions_and_attributes(self):
        path = self.doors / "RUNGAMES.BAT"
        self.old_file(path)
        os.chmod(path, 0o640)
        set_attributes(path, 0x20)
        self.ask_once("")
        self.assertEqual(path.read_bytes(), h.golden("doors")["RUNGAMES.BAT"])
        self.assertEqual(path.stat().st_mode & 0o777, 0o640)
        self.assertEqual(attributes(path), 0x20)

    def test_hidden_upload_script_between_asked_ones(self):
        for name in ("RUNGAMES.BAT", "EXTRF.BAT"):
            self.old_file(self.doors / name)
        self.old_file(self.doors / "EXTR1.BAT")
        set_attributes(self.doors / "EXTR1.BAT", 0x2)
        term = self.terminal()
        self.announced(term)
        term.send("n\r")
        term.wait_for(lambda t: t.output.count(PROMPT.encode()) == 2 and t.cursor()[1] == 30)
        term.send("y\r")
        self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(term.rows()[2], "C:\\DOORS\\RUNGAMES.BAT Exists!")
        self.assertEqual(term.rows()[5], "C:\\DOORS\\EXTRF.BAT Exists!")
        self.assertEqual(term.output.count(b"Exists!"), 2)
        self.assert_scripts(self.doors, h.golden("doors"), SCRIPT_NAMES[1:])
        self.assertEqual(attributes(self.doors / "EXTR1.BAT"), 0x2)


if __name__ == "__main__":
    unittest.main()
