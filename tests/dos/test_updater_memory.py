"""UPDATER.COM with less memory than a whole 64 KiB segment: its string space is what lies
between its image and its stack, and running out of it is "Out of string space" before any file
is touched; a block that cannot hold its BSS and stack gets one line, "Not enough memory". At no
size does it write outside its block or leave a vector or the BREAK setting changed."""

import math
import os
import re
import unittest

from dos_engine import SHELL_RELOADS, dump_screen, ending_pause, pause_tap, stuff_keys
from dos_programs import program_path
from engines import ENGINE, skip_on
from errorlevels import record_errorlevel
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
    # With no room for the stack's 4 KiB the report cannot run: its one line goes to standard
    # error, and standard output gets nothing. With a little string space the announcement
    # shows, and the scripts do not fit.
    CASES = [
        ("nostack", -600, 255, None),
        ("short", 900, 255, ANNOUNCEMENT + "\r\n"),
        ("enough", 4096, 0, None),
    ]

    @skip_on("msdos4", SHELL_RELOADS)
    def test_string_space_from_the_memory_block(self):
        for case_id, space, level, before in self.CASES:
            with self.subTest(case_id):
                # EATMEM stays resident, so each case has a DOSBox of its own.
                drive = new_drive(self)
                drive.install("EATMEM")
                drive.mkdir("DOORS")
                # KEYS stays resident below EATMEM's block.
                drive.run(["SET DROMIKA=C:\\DOORS\\", ending_pause(shows=None),
                           "EATMEM %d" % paragraphs_for(space), record_errorlevel("eat"),
                           "UPDATER < NUL > OUT.TXT",
                           record_errorlevel("run")])
                self.assertEqual(drive.errorlevels(), {"eat": 0, "run": level})
                out = drive.read("OUT.TXT").decode("ascii")
                if before is None and level == 255:
                    self.assertEqual(out, "")
                    self.assertEqual(files_in(drive, "DOORS"), {})
                elif before is None:
                    self.assertEqual(out, ANNOUNCEMENT + "\r\n")
                    self.assertEqual(files_in(drive, "DOORS"), script_bytes(b"C:\\DOORS\\"))
                else:
                    self.assertRegex(out, "^%s\r\nOut of string space in module UPDATER  at "
                                     "address [0-9A-F]{4}:[0-9A-F]{4}\r\n$" % re.escape(before))
                    self.assertEqual(files_in(drive, "DOORS"), {})


class Outcomes:
    """How a run through EATMEM's EXEC with the block of step `n` ended, from its screen dump
    S<n>.BIN, its errorlevel and its game directory D<n>; in this order as the block grows."""

    REFUSED, SHORT, REPORT, DONE = "refused", "short", "report", "done"
    ORDER = [REFUSED, SHORT, REPORT, DONE]

    def outcome(self, drive, n, level):
        screen = drive.screen("S%d.BIN" % n)
        rows = [row for row in screen.rows() if row]
        files = files_in(drive, "D%d" % n)
        if level == 254:
            self.assertEqual((rows, files), ([], {}), n)
            return self.REFUSED
        if level == 0:
            self.assertEqual(files, script_bytes(b"C:\\D%d\\" % n), n)
            return self.DONE
        self.assertEqual((level, files), (255, {}), n)
        if rows == ["Not enough memory"]:
            self.assertEqual(screen.cursor, (2, 1))
            return self.SHORT
        self.assertRegex(rows[-1], "^Out of string space in module UPDATER  at address "
                         "[0-9A-F]{4}:[0-9A-F]{4}$", n)
        self.assertIn(rows[:-1], ([], [ANNOUNCEMENT]), n)
        return self.REPORT


@unittest.skipIf(ENGINE == "dosbox-x", "DOSBox-X's WebAssembly engine traps in this boot of 60 "
                 "program starts on two processors, on each of the harness's three tries; DOSBox "
                 "0.74 and FreeDOS run it")
class EverySize(Outcomes, unittest.TestCase):
    """One run, each size in turn through EATMEM's own EXEC, from below the least block DOS loads
    UPDATER.COM into up to the first that writes the scripts, in steps of 10 paragraphs. Each
    step ends in one of four ways, in this order as the block grows: DOS refuses to load it,
    the one line, the report, the scripts. The vectors and BREAK stay as they were, and DOS
    still runs QUITNO afterwards."""

    STEP = 10
    # Enough steps to pass the string space's top on every engine (the environment differs).
    STEPS = 60

    def test_every_size_ends_cleanly(self):
        drive = new_drive(self)
        for tool in ("EATMEM", "QUITNO", "BRKSET"):
            drive.install(tool)
        first = os.path.getsize(program_path("UPDATER")) // 16 // self.STEP * self.STEP
        sizes = range(first, first + self.STEPS * self.STEP, self.STEP)
        # One resident KEYS ends each pause with a Shift tap.
        lines = [stuff_keys(pause_tap() + "\\R"), "BRKSET ON", "VECTORS V.TXT"]
        for n in sizes:
            drive.mkdir("D%d" % n)
            lines += ["SET DROMIKA=C:\\D%d\\" % n, "CLS", "EATMEM %d UPDATER.COM < NUL" % n,
                      record_errorlevel("e%d" % n), dump_screen("S%d.BIN" % n), "VECTORS V.TXT"]
        drive.run(lines + ["QUITNO 62", record_errorlevel("after")], timeout=400)
        levels = drive.errorlevels()
        self.assertEqual(levels["after"], 62)
        outcomes = [self.outcome(drive, n, levels["e%d" % n]) for n in sizes]
        self.assertEqual(outcomes, sorted(outcomes, key=self.ORDER.index))
        # The range runs from a refusal to a success, and meets the one line and the report.
        self.assertEqual(set(outcomes), set(self.ORDER), outcomes)
        vectors = drive.read("V.TXT").decode().splitlines()
        self.assertEqual(len(vectors), len(sizes) + 1)
        self.assertEqual(set(vectors), {vectors[0]})
        self.assertTrue(vectors[0].endswith("BREAK=ON"), vectors[0])


class PastTheStack(Outcomes, unittest.TestCase):
    """Blocks one paragraph apart from the least that holds the BSS and the stack: the string
    space grows 16 bytes a step from the least that a block leaves (0 to 15 bytes, as the image's
    end falls in its paragraph: fewer than "DROMIKA=" takes for half of the layouts a build may
    have), and every run ends with the one line or with "Out of string space"; none takes the
    variable for missing."""

    # From below the least block with room for the stack, past the environment's size.
    STEPS = 48

    def test_a_space_smaller_than_the_name_is_out_of_string_space(self):
        drive = new_drive(self)
        drive.install("EATMEM")
        # The image with its PSP and the stack; the BSS and the environment come on top.
        first = math.ceil((256 + os.path.getsize(program_path("UPDATER")) + 4096) / 16)
        sizes = range(first, first + self.STEPS)
        # Where the string space holds the announcement, the pause follows it: one resident
        # KEYS ends each with a Shift tap.
        lines = [stuff_keys(pause_tap() + "\\R")]
        for n in sizes:
            drive.mkdir("D%d" % n)
            lines += ["SET DROMIKA=C:\\D%d\\" % n, "CLS", "EATMEM %d UPDATER.COM < NUL" % n,
                      record_errorlevel("e%d" % n), dump_screen("S%d.BIN" % n)]
        drive.run(lines, timeout=240)
        levels = drive.errorlevels()
        outcomes = [self.outcome(drive, n, levels["e%d" % n]) for n in sizes]
        self.assertEqual(outcomes, sorted(outcomes, key=self.ORDER.index))
        self.assertEqual(set(outcomes), {self.SHORT, self.REPORT}, outcomes)


class OneParagraphSteps(unittest.TestCase):
    """UPDATER.COM through EATMEM's EXEC in blocks one paragraph apart, from below what its file
    and PSP take (the environment comes out of the block too) up to the first block DOS loads it
    into. Each smaller block is refused (exit code 254) and leaves the chain of memory blocks
    whole: FreeDOS once loaded a .COM into a block one paragraph short and wrote its last bytes
    over the next block's header, then halted. DOS still runs QUITNO afterwards. Each step's
    VECTORS line goes to a file of its own: MS-DOS 4.00 can lose a program's appends to one file
    (TopBlocks)."""

    # Past the file and the PSP: room for an environment of up to 40 paragraphs.
    STEPS = 48

    def test_a_block_too_small_is_refused_cleanly(self):
        drive = new_drive(self)
        for tool in ("EATMEM", "QUITNO"):
            drive.install(tool)
        drive.mkdir("DOORS")
        needed = math.ceil((256 + os.path.getsize(program_path("UPDATER"))) / 16)
        sizes = range(needed - 2, needed - 2 + self.STEPS)
        lines = ["SET DROMIKA=C:\\DOORS\\", "VECTORS V.TXT"]
        for n in sizes:
            lines += ["EATMEM %d UPDATER.COM < NUL" % n, record_errorlevel("e%d" % n),
                      "VECTORS V%d.TXT" % n]
        drive.run(lines + ["QUITNO 62", record_errorlevel("after")], timeout=180)
        levels = drive.errorlevels()
        self.assertEqual(levels["after"], 62)
        outcomes = [levels["e%d" % n] for n in sizes]
        self.assertEqual(outcomes[:3], [254] * 3, outcomes)
        loaded = next((i for i, level in enumerate(outcomes) if level != 254), None)
        if loaded is None:
            # DOSBox-X loads it only from about 1020 paragraphs (a stack of its own).
            self.assertEqual(ENGINE, "dosbox-x", outcomes)
        else:
            # The first block it is loaded into has no room for the stack: the one line.
            self.assertEqual(outcomes[loaded], 255, outcomes)
        before = drive.read("V.TXT")
        self.assertEqual([drive.read("V%d.TXT" % n) for n in sizes], [before] * len(sizes))

    def test_both_files_end_on_a_paragraph(self):
        # QUITNO.COM is small enough for a hole below EATMEM's block, so its steps say nothing
        # about the block it gets; the size it hands the loader is what avoids the overwrite.
        for program in ("UPDATER", "QUITNO"):
            self.assertEqual(os.path.getsize(program_path(program)) % 16, 0, program)



class TopBlocks(unittest.TestCase):
    """QUITNO.COM through EATMEM's EXEC in blocks one paragraph apart over a fixed range, whatever
    the programs' sizes: on MS-DOS 4.00, after a run in a block of about 1027 to 1047
    paragraphs, a program's appends to a file that exists already are lost, the file's size
    falling back to what it was before (docs/dos-engines.md); a one-byte .COM does it too. Each step
    leaves the vectors in a file of its own, and all are alike; VECTORS also appends to one
    file at each step, which keeps every line on the other engines and fewer on MS-DOS 4.00."""

    SIZES = range(1016, 1048)

    def test_runs_in_the_top_blocks_leave_the_vectors(self):
        drive = new_drive(self)
        for tool in ("EATMEM", "QUITNO"):
            drive.install(tool)
        lines = ["VECTORS V.TXT", "VECTORS ALL.TXT"]
        for n in self.SIZES:
            lines += ["EATMEM %d QUITNO.COM" % n, record_errorlevel("e%d" % n),
                      "VECTORS V%d.TXT" % n, "VECTORS ALL.TXT"]
        drive.run(lines, timeout=180)
        levels = drive.errorlevels()
        self.assertEqual([levels["e%d" % n] for n in self.SIZES], [0] * len(self.SIZES))
        before = drive.read("V.TXT")
        self.assertEqual([drive.read("V%d.TXT" % n) for n in self.SIZES],
                         [before] * len(self.SIZES))
        appended = drive.read("ALL.TXT")
        self.assertEqual(set(appended.splitlines(True)), {before})
        kept = len(appended.splitlines())
        if ENGINE == "msdos4":
            self.assertLess(kept, len(self.SIZES) + 1)
        else:
            self.assertEqual(kept, len(self.SIZES) + 1)


if __name__ == "__main__":
    unittest.main()
