"""UPDATER.COM under DOSBox with less memory than a whole 64 KiB segment: its string space is
what lies between its image and its stack, and running out of it is "Out of string space"
before any file is touched."""

import math
import os
import re
import unittest

from dosbox import program_path, record_errorlevel
from test_updater_scripts import ANNOUNCEMENT, files_in, new_drive, script_bytes

# Past the image: the PSP before it, its BSS (a few hundred bytes at most), and 4 KiB of stack.
OVERHEAD = 256 + 512 + 4096


def paragraphs_for(string_space):
    """Memory for UPDATER.COM's block, in paragraphs, leaving about `string_space` bytes; the
    environment block (some hundred bytes) comes out of it too."""
    image = os.path.getsize(program_path("UPDATER"))
    return math.ceil((image + OVERHEAD + string_space) / 16)


class StringSpace(unittest.TestCase):
    # id, string space in bytes, errorlevel, output before the report line (None: no report).
    # With none at all (the stack's 4 KiB reach into the image's end) not even the DROMIKA
    # value can be kept; with a little the announcement shows, and the scripts do not fit.
    CASES = [
        ("none", -600, 255, ""),
        ("short", 900, 255, ANNOUNCEMENT + "\r\n"),
        ("enough", 4096, 0, None),
    ]

    def test_string_space_from_the_memory_block(self):
        for case_id, space, level, before in self.CASES:
            with self.subTest(case_id):
                # EATMEM stays resident, so each case has a DOSBox of its own.
                drive = new_drive(self)
                drive.install("EATMEM")
                drive.mkdir("DOORS")
                drive.run(["SET DROMIKA=C:\\DOORS\\", "EATMEM %d" % paragraphs_for(space),
                           record_errorlevel("eat"), "UPDATER < NUL > OUT.TXT",
                           record_errorlevel("run")])
                self.assertEqual(drive.errorlevels(), {"eat": 0, "run": level})
                out = drive.read("OUT.TXT").decode("ascii")
                if before is None:
                    self.assertEqual(out, ANNOUNCEMENT + "\r\n")
                    self.assertEqual(files_in(drive, "DOORS"), script_bytes(b"C:\\DOORS\\"))
                else:
                    self.assertRegex(out, "^%s\r\nOut of string space in module UPDATER  at "
                                     "address [0-9A-F]{4}:[0-9A-F]{4}\r\n$" % re.escape(before))
                    self.assertEqual(files_in(drive, "DOORS"), {})


if __name__ == "__main__":
    unittest.main()
