"""The start-up code of both programs under DOSBox: the DOS version checks and the
divide-error takeover, seen on the screen, in errorlevels and in the vector table."""

import os
import unittest

from dos_engine import DosDrive, dump_screen, ending_pause
from dos_programs import program_path
from engines import only_on, skip_on
from errorlevels import record_errorlevel, set_dos_version
from test_updater_fat_image import DOORS, disk_drive, doors_image, report_pattern, updater_run

PRESET = 77
# DOSVER's version reaches the shell too, which stops the batch at DOS 1.
SHELL_ON_DOS_1 = ("FreeCOM and COMMAND.COM 4.00 ask the version themselves and leave the batch "
                  "when DOS says 1.0")


def have_updater():
    try:
        program_path("UPDATER")
        return True
    except FileNotFoundError:
        return False


class Drive(unittest.TestCase):
    def setUp(self):
        self.drive = DosDrive()
        self.addCleanup(self.drive.cleanup)
        for tool in ("QUITNO", "SCRDUMP", "VECTORS"):
            self.drive.install(tool)
        self.drive.install("STANDIN", "PRESET")
        self.drive.write("PRESET.COD", ("%d " % PRESET) * 8)


@unittest.skipUnless(have_updater(), "UPDATER.COM is not built")
class UpdaterDosVersion(Drive):
    def run_at(self, version):
        # The tools need DOS 2 themselves: they run before and after the version is changed.
        self.drive.install("UPDATER")
        self.drive.mkdir("DOORS")
        self.drive.run([
            "SET DROMIKA=C:\\DOORS\\",
            "CLS",
            "PRESET",
            set_dos_version(version),
            record_errorlevel("preset"),
            "UPDATER",
            record_errorlevel("updater"),
            set_dos_version("5 0"),
            dump_screen("S.BIN"),
        ])
        levels = self.drive.errorlevels()
        self.assertEqual(levels["preset"], PRESET)
        return self.drive.screen("S.BIN"), levels["updater"]

    def test_dos_2_0_gets_r6004(self):
        screen, level = self.run_at("2 0")
        self.assertEqual(level, 255)
        self.assertEqual(screen.rows()[:4],
                         ["", "run-time error R6004", "- DOS 2.10 or later required", ""])
        self.assertEqual(screen.cursor, (3, 29))
        self.assertEqual(os.listdir(self.drive.host_path("DOORS")), [])

    def test_dos_2_9_gets_r6004(self):
        screen, level = self.run_at("2 9")
        self.assertEqual(level, 255)
        self.assertEqual(screen.row(2), "run-time error R6004")

    def test_dos_2_10_is_enough(self):
        screen, level = self.run_at("2 10")
        self.assertIsNone(screen.find("R6004"))
        self.assertNotEqual(level, 255)
        self.assertNotEqual(level, PRESET)

    @skip_on(("freedos", "msdos4"), SHELL_ON_DOS_1)
    def test_dos_1_ends_without_a_word(self):
        screen, level = self.run_at("1 0")
        self.assertEqual(level, 0)
        self.assertEqual(screen.rows(), [""] * 25)
        self.assertEqual(os.listdir(self.drive.host_path("DOORS")), [])


@unittest.skipUnless(have_updater(), "UPDATER.COM is not built")
@only_on(("freedos", "msdos4"), "the DOSBox engines raise no critical error and have no drive "
         "without a disk")
class ReportsAtEachVersion(Drive):
    """What the version decides: from DOS 3.0 the reason of a failed call is DOS's extended
    error (int 21h AH=59h), before it the call's own AX; from DOS 3.10 the critical-error
    handler answers "fail", before it "ignore", after which DOS reports success. Each report
    is the same at every version, the kernel's own (None) among them."""
    # Tag letter, the version (None: the kernel's own; DOSVER's hook cannot be taken back, so
    # it comes first).
    VERSIONS = [("k", None), ("a", "3 0"), ("b", "2 10")]
    # id, the game directory, the image in B: (None: none; the full one is fresh for each
    # version, since a run leaves an empty RUNGAMES.BAT on it), the report.
    CASES = [
        ("nodir", "C:\\NODIR\\", None, "Path not found"),
        ("nodisk", DOORS, None, "Device I/O error"),
        ("ro", DOORS, "RO.IMG", "Permission denied"),
        ("full", DOORS, "FULL%s.IMG", "Disk full"),
    ]
    # The pause ended by Shift taps (output goes to a file), for the runs that leave B: alone:
    # DOS takes a floppy for unchanged within two seconds of its last access, so a run on B:
    # keeps its pause, or it may read the last image's buffers (a drive emptied or changed since
    # then among them).
    TAP = ending_pause(shows=None)

    def test_same_reports_at_each_version(self):
        drive = disk_drive(self)
        doors_image(drive, "RO.IMG")
        lines = []
        for letter, version in self.VERSIONS:
            doors_image(drive, "FULL%s.IMG" % letter).fill(0)
            lines += [set_dos_version(version)] if version else []
            for case_id, dromika, image, _ in self.CASES:
                image = image and image.replace("%s", letter)
                run = updater_run(image, letter + case_id, dromika, read_only=case_id == "ro")
                # Without an image, B: stays empty: no lines to put one in and take it out.
                tapped = not dromika.upper().startswith("B:")
                for line in run if image else run[1:-1]:
                    lines += [self.TAP, line] if tapped and line.startswith("UPDATER") else [line]
        drive.run(lines)
        self.assertEqual(drive.errorlevels(), {letter + case[0]: 255 for letter, _ in
                                               self.VERSIONS for case in self.CASES})
        for letter, version in self.VERSIONS:
            for case_id, _, _, report in self.CASES:
                with self.subTest(version=version, case=case_id):
                    self.assertRegex(drive.read(letter + case_id + ".OUT").decode("ascii"),
                                     report_pattern(report))


class QuitnoDosVersion(Drive):
    def test_any_dos_2_will_do(self):
        self.drive.run([set_dos_version("2 0"), "QUITNO 62", record_errorlevel("v20"),
                        "QUITNO 6 2 > OUT.TXT", set_dos_version("5 0")])
        self.assertEqual(self.drive.errorlevels(), {"v20": 62})
        self.assertEqual(self.drive.read("OUT.TXT"), b"Error in input\r\n")

    @skip_on(("freedos", "msdos4"), SHELL_ON_DOS_1)
    def test_dos_1_ends_without_a_word(self):
        self.drive.run(["CLS", "PRESET", set_dos_version("1 0"), record_errorlevel("preset"),
                        "QUITNO 62", record_errorlevel("v1"), "QUITNO 6 2", set_dos_version("5 0"),
                        dump_screen("S.BIN")])
        self.assertEqual(self.drive.errorlevels(), {"preset": PRESET, "v1": 0})
        self.assertEqual(self.drive.screen("S.BIN").rows(), [""] * 25)


class DivideError(Drive):
    def test_fault_is_reported_and_vector_put_back(self):
        # DIVZERO links the very takeover QUITNO uses and then divides by zero.
        self.drive.install("DIVZERO")
        self.drive.run(["CLS", "VECTORS V.TXT", "PRESET", "DIVZERO", record_errorlevel("div"),
                        dump_screen("S.BIN"), "VECTORS V.TXT", "QUITNO 5", "VECTORS V.TXT"])
        self.assertEqual(self.drive.errorlevels(), {"div": 3})
        screen = self.drive.screen("S.BIN")
        self.assertEqual(screen.rows()[:2], ["Divide error", ""])
        self.assertEqual(screen.cursor, (2, 1))
        vectors = self.drive.read("V.TXT").decode().splitlines()
        self.assertEqual(len(vectors), 3)
        self.assertEqual(len(set(vectors)), 1, vectors)


@unittest.skipUnless(have_updater(), "UPDATER.COM is not built")
class Processor(Drive):
    @only_on("dosbox-x", "DOSBox 0.74 emulates no processor older than the 386 (its cputype has "
             "none), and qemu none older than the 486")
    def test_older_than_386_stops_both_programs(self):
        # The other tools need a 386 themselves: SCR86 reads the screen, the shell the levels.
        for cpu in ("8086", "286"):
            with self.subTest(cpu):
                drive = DosDrive()
                self.addCleanup(drive.cleanup)
                for program in ("UPDATER", "QUITNO", "SCR86"):
                    drive.install(program)
                drive.mkdir("DOORS")
                drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", "UPDATER", record_errorlevel("u"),
                           "QUITNO 62", record_errorlevel("q"), "ECHO later> AFTER.TXT",
                           "SCR86 S.BIN"], cpu=cpu)
                self.assertEqual(drive.errorlevels(), {"u": 255, "q": 255})
                screen = drive.screen("S.BIN")
                self.assertEqual(screen.rows()[:3], ["386 or later required"] * 2 + [""])
                self.assertEqual(drive.read("AFTER.TXT"), b"later\r\n")
                self.assertEqual(os.listdir(drive.host_path("DOORS")), [])


@unittest.skipUnless(have_updater(), "UPDATER.COM is not built")
class MemoryArena(Drive):
    @skip_on("freedos", "FreeDOS 2040 checks the whole chain before a resize and halts "
             "(\"PANIC: before 4a: MCB chain corrupted\") instead of answering error 7")
    def test_damaged_chain_at_start(self):
        # ARENA damages the header of the block that UPDATER.COM resizes at start, for that one
        # call, and notes DOS's answer; the chain is whole again before the program goes on.
        self.drive.install("UPDATER")
        self.drive.install("ARENA")
        self.drive.mkdir("DOORS")
        self.drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", "VECTORS V.TXT", "PRESET",
                        "ARENA A.TXT UPDATER.COM", record_errorlevel("arena"),
                        dump_screen("S.BIN"), "VECTORS V.TXT", "QUITNO 62",
                        record_errorlevel("after")])
        self.assertEqual(self.drive.read("A.TXT"), b"4A=error 0007\r\n")
        self.assertEqual(self.drive.errorlevels(), {"arena": 0, "after": 62})
        screen = self.drive.screen("S.BIN")
        self.assertEqual(screen.rows(), ["DOS memory-arena error"] + [""] * 24)
        self.assertEqual(screen.cursor, (1, 23))
        self.assertEqual(os.listdir(self.drive.host_path("DOORS")), [])
        before, after = self.drive.read("V.TXT").decode().splitlines()
        self.assertEqual(before, after)


if __name__ == "__main__":
    unittest.main()
