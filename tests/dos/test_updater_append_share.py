"""UPDATER.COM beside MS-DOS 4.00's own APPEND and SHARE, loaded from the batch as a sysop loads
them (both built from the same source as the kernel; msdos4/NOTICE.txt). APPEND must not send a
search or an open of a script into one of its own directories, and is on again, as it was, after
every end of the run; a script that another program holds open or locked under SHARE gives
"Permission denied" (HOLDFILE holds it while it runs UPDATER)."""

import os
import re
import unittest

from dos_programs import HERE
from engines import only_on
from errorlevels import record_errorlevel
from test_updater_reports import ADDRESS, OLD, PROMPT
from test_updater_scripts import ANNOUNCEMENT, files_in, new_drive, script_bytes

CRLF = b"\r\n"
APPENDED = b"found through APPEND\r\n"
# The eight scripts in APPEND's directory, each with bytes of its own.
OTHER_DOOR = {name: b"the other door's " + name.encode() + CRLF for name in script_bytes(b"")}


def msdos4_program(drive, name):
    with open(os.path.join(HERE, "msdos4", name), "rb") as f:
        drive.write(name, f.read())


# APPEND before and after a run: TYPE opens a name in the root through it, APPSTATE notes its
# state word.
def append_probe(tag):
    return ["TYPE F.TXT > T%s.TXT" % tag, "APPSTATE S.TXT"]


def append_states(drive):
    """APPEND's state words before and after the run (bit 0 on, bit 15 /X:ON)."""
    return [int(line.split("=")[1], 16) for line in drive.read("S.TXT").decode().splitlines()]


@only_on("msdos4", "APPEND and SHARE are MS-DOS 4.00's; the FreeDOS floppy has neither")
class Append(unittest.TestCase):
    """APPEND C:\\AP1 holds another door's eight scripts; DROMIKA names C:\\AP2\\, which holds
    EXTR1.BAT alone, so one question is asked."""

    # id, the APPEND lines before the run, whether APPEND then searches too (/X).
    SETTINGS = [
        ("plain", ["APPEND C:\\AP1"], False),
        ("x", ["APPEND C:\\AP1 /X:ON"], True),
        ("path-off", ["APPEND C:\\AP1 /PATH:OFF"], False),
        ("x-path-off", ["APPEND C:\\AP1 /X:ON /PATH:OFF"], True),
        ("e", ["APPEND /E", "APPEND C:\\AP1"], False),
        ("x-e", ["APPEND /X:ON /E", "APPEND C:\\AP1"], True),
        ("x-then-off", ["APPEND C:\\AP1 /X:ON", "APPEND /X:OFF"], False),
    ]

    def append_drive(self):
        drive = new_drive(self)
        drive.install("APPSTATE")
        msdos4_program(drive, "APPEND.EXE")
        for name, data in OTHER_DOOR.items():
            drive.write("AP1\\" + name, data)
        drive.write("AP1\\F.TXT", APPENDED)
        drive.write("AP2\\EXTR1.BAT", OLD)
        return drive

    def run_case(self, drive, settings, answers):
        drive.write("IN.TXT", answers)
        drive.run(["SET DROMIKA=C:\\AP2\\"] + settings + append_probe("1") +
                  ["UPDATER < IN.TXT > O.TXT", record_errorlevel("run")] + append_probe("2"))
        self.assertEqual(files_in(drive, "AP1"), dict(OTHER_DOOR, **{"F.TXT": APPENDED}))
        # APPEND as it was: on, and under /X searching too.
        self.assertEqual(drive.read("T1.TXT"), APPENDED)
        self.assertEqual(drive.read("T2.TXT"), APPENDED)
        before, after = append_states(drive)
        self.assertEqual(after, before)
        self.assertTrue(before & 1)
        return drive.read("O.TXT")

    def test_the_scripts_stay_in_the_game_directory(self):
        for case_id, settings, searches in self.SETTINGS:
            with self.subTest(case_id):
                drive = self.append_drive()
                out = self.run_case(drive, settings, b"y\r")
                self.assertEqual(drive.errorlevels(), {"run": 0})
                self.assertEqual(out, ANNOUNCEMENT.encode() + CRLF + CRLF +
                                 b"C:\\AP2\\EXTR1.BAT Exists!" + CRLF + PROMPT.encode() + b"y" +
                                 CRLF)
                self.assertEqual(files_in(drive, "AP2"), script_bytes(b"C:\\AP2\\"))
                self.assertEqual(bool(append_states(drive)[0] & 0x8000), searches)

    # id, the answers, the errorlevel, the end of the output.
    ENDS = [
        ("kept", b"n\r", 0, b"n\r\n$"),
        ("break", b"\x03", 0, re.escape(PROMPT).encode() + rb"\*Break\*$"),
        ("input-ends", b"", 255,
         rb"Input past end of file in module UPDATER  at address " + ADDRESS.encode() + b"\r\n$"),
    ]

    def test_append_is_on_again_after_every_end(self):
        for case_id, answers, level, ending in self.ENDS:
            with self.subTest(case_id):
                drive = self.append_drive()
                out = self.run_case(drive, ["APPEND C:\\AP1 /X:ON"], answers)
                self.assertEqual(drive.errorlevels(), {"run": level})
                self.assertRegex(out, ending)
                self.assertTrue(append_states(drive)[1] & 0x8000)


@only_on("msdos4", "SHARE is MS-DOS 4.00's; the FreeDOS floppy has none")
class Share(unittest.TestCase):
    """RUNGAMES.BAT exists and the answer is y; HOLDFILE holds it while UPDATER runs. SHARE
    refuses the program's open of it in every case, locked bytes too: the program opens in
    compatibility mode, which SHARE refuses beside another program's open of the file."""

    # id, how HOLDFILE holds the script.
    HOLDS = [("deny-all", "deny"), ("deny-write", "write"), ("locked", "lock")]

    def test_a_held_script_is_permission_denied(self):
        for case_id, how in self.HOLDS:
            with self.subTest(case_id):
                drive = new_drive(self)
                drive.install("HOLDFILE")
                msdos4_program(drive, "SHARE.EXE")
                drive.write("DOORS\\RUNGAMES.BAT", OLD)
                drive.write("IN.TXT", b"y\r")
                drive.run(["SET DROMIKA=C:\\DOORS\\", "SHARE", "VECTORS V.TXT",
                           "HOLDFILE %s C:\\DOORS\\RUNGAMES.BAT UPDATER.COM < IN.TXT > O.TXT" % how,
                           record_errorlevel("run"), "VECTORS V.TXT"])
                self.assertEqual(drive.errorlevels(), {"run": 255})
                self.assertRegex(drive.read("O.TXT").decode("ascii"),
                                 "^%s\r\n\r\nC:\\\\DOORS\\\\RUNGAMES.BAT Exists!\r\n%sy\r\n\r\n"
                                 "Permission denied in module UPDATER  at address %s\r\n$"
                                 % (re.escape(ANNOUNCEMENT), re.escape(PROMPT), ADDRESS))
                self.assertEqual(files_in(drive, "DOORS"), {"RUNGAMES.BAT": OLD})
                before, after = drive.read("V.TXT").decode().splitlines()
                self.assertEqual(before, after)


if __name__ == "__main__":
    unittest.main()
