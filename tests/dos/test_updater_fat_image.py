"""UPDATER.COM on a FAT disk: a 1.44 MB floppy image made by mtools and put into B:, its files
checked from the host with mtools afterwards. A disk that fills up at the first, a middle and
the last script, a write-protected disk (DOS's own abort-or-retry question never on the screen),
a read-only script refused after its question, a drive without a disk, a longer script cut to
its new length, hidden and system scripts, a directory named like a script, refused paths, and
the RUNGAMES.BAT written there run by the shell with the stand-ins from the image."""

import re
import unittest

from dos_engine import dump_screen, ending_pause, stuff_keys
from engines import ENGINE, KERNELS, only_on, skip_on
from errorlevels import record_errorlevel
from floppy import DISK_LETTER, UNMOUNT, FloppyImage, mount_line
from test_updater_rungames import DOOR_RUNS, GAMES, standin_log
from test_updater_scripts import ANNOUNCEMENT, SCRIPT_NAMES, new_drive, script_bytes

DISK = DISK_LETTER + ":"
DOORS = DISK + "\\DOORS\\"
GAME_DIRECTORY = DOORS.encode()
# Redirected input that ends at once: a question that should not come ends the run.
NO_ANSWERS = "< NOANSWER.TXT"
PROMPT = "Overwrite This File? (Y/n) : "
KEY_PROMPT = "Hit any key to return to system"
ADDRESS = "[0-9A-F]{4}:[0-9A-F]{4}"
OLD = b"kept as it was\r\n"


def report_pattern(message):
    return "^%s\r\n\r\n%s in module UPDATER  at address %s\r\n$" % (
        re.escape(ANNOUNCEMENT), re.escape(message), ADDRESS)


def console_report(message):
    return "^%s in module UPDATER  at address %s$" % (re.escape(message), ADDRESS)


def disk_drive(test):
    drive = new_drive(test)
    drive.write("NOANSWER.TXT", b"")
    return drive


def doors_image(drive, name="FLOP.IMG", cluster_sectors=2):
    image = FloppyImage(drive, name, cluster_sectors)
    image.mkdir("DOORS")
    return image


# The DOSBox engines' own DOS reads an image afresh at each mount, so there Shift taps end each
# run's pause. A DOS kernel takes a floppy for unchanged within two seconds of its last access,
# so that the next image would be read from the last one's buffers: there the runs keep their
# pauses.
ENDING_PAUSE = [] if ENGINE in KERNELS else [ending_pause(shows=None)]


def updater_run(image_name, tag, dromika=DOORS, read_only=False, answers=NO_ANSWERS):
    """Batch lines: mount the image, run UPDATER with its output in TAG.OUT, record the
    errorlevel as `tag`, unmount."""
    return [mount_line(image_name, read_only), "SET DROMIKA=" + dromika, *ENDING_PAUSE,
            "UPDATER %s > %s.OUT" % (answers, tag), record_errorlevel(tag), UNMOUNT]


@skip_on("dosbox", "0.74 fills an image wrongly: with no cluster free it answers that all bytes "
         "were written while it stores none, so the scripts are empty files and no full disk "
         "is reported")
class DiskFull(unittest.TestCase):
    # id, sectors per cluster, clusters left free, scripts written whole, bytes that the failing
    # one keeps. Each script takes one cluster of two sectors; RUNGAMES.BAT (677 bytes) reaches
    # the disk 512 bytes at a time, so with one-sector clusters its first 512 bytes fit.
    CASES = [
        ("first", 2, 0, 0, 0),
        ("partial", 1, 1, 0, 512),
        ("middle", 2, 4, 4, 0),
        ("last", 2, 7, 7, 0),
    ]

    def test_scripts_that_fitted_stay_written(self):
        drive = disk_drive(self)
        images = {}
        lines = []
        for case_id, sectors, free, _, _ in self.CASES:
            images[case_id] = doors_image(drive, case_id.upper() + ".IMG", sectors)
            images[case_id].fill(free)
            lines += updater_run(images[case_id].name, case_id)
        drive.run(lines)
        levels = drive.errorlevels()
        expected = script_bytes(GAME_DIRECTORY)
        for case_id, _, _, whole, kept in self.CASES:
            with self.subTest(case_id):
                self.assertEqual(levels[case_id], 255)
                self.assertRegex(drive.read(case_id + ".OUT").decode("ascii"),
                                 report_pattern("Disk full"))
                written = {name: expected[name] for name in SCRIPT_NAMES[:whole]}
                failing = SCRIPT_NAMES[whole]
                written[failing] = expected[failing][:kept]
                self.assertEqual(images[case_id].files_in("DOORS"), written)
                self.assertEqual(images[case_id].free_bytes(), 0)


class WriteProtected(unittest.TestCase):
    @skip_on("dosbox", "0.74's IMGMOUNT has no -ro")
    def test_permission_denied_and_the_image_untouched(self):
        # Redirected, then on the console, where DOS's own abort-or-retry question must not
        # show; then DOS still reads the disk.
        drive = disk_drive(self)
        image = doors_image(drive)
        before = image.image_bytes()
        drive.run(updater_run(image.name, "ro", read_only=True)[:-1]
                  + ["VECTORS V.TXT", "CLS", "UPDATER " + NO_ANSWERS, record_errorlevel("con"),
                     dump_screen("S.BIN"), "VECTORS V.TXT", "DIR %s\\ > DIR.TXT" % DISK, UNMOUNT])
        self.assertEqual(drive.errorlevels(), {"ro": 255, "con": 255})
        self.assertRegex(drive.read("ro.OUT").decode("ascii"), report_pattern("Permission denied"))
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows()[:2], [ANNOUNCEMENT, ""])
        self.assertRegex(screen.row(3), console_report("Permission denied"))
        self.assertEqual(screen.rows()[3:], [""] * 22)
        before_run, after_run = drive.read("V.TXT").decode().splitlines()
        self.assertEqual(before_run, after_run)
        self.assertIn("DOORS", drive.read("DIR.TXT").decode("latin-1"))
        self.assertEqual(image.image_bytes(), before)


@skip_on(("dosbox", "dosbox-x"), "neither DOSBox engine enforces the read-only attribute (01h)")
class ReadOnlyScript(unittest.TestCase):
    def test_refused_after_the_question_and_kept(self):
        # The answer from a file, then on the console; the run ends at the first script.
        drive = disk_drive(self)
        image = doors_image(drive)
        image.write("DOORS\\RUNGAMES.BAT", OLD)
        image.set_attributes("DOORS\\RUNGAMES.BAT", "+r")
        drive.write("YES.TXT", b"y\r")
        drive.run(updater_run(image.name, "file", answers="< YES.TXT")[:-1]
                  + ["VECTORS V.TXT", "CLS", stuff_keys("y\\r\\w80;x"), "UPDATER",
                     record_errorlevel("con"), dump_screen("S.BIN"), "VECTORS V.TXT", UNMOUNT])
        self.assertEqual(drive.errorlevels(), {"file": 255, "con": 255})
        question = [ANNOUNCEMENT, "", DOORS + "RUNGAMES.BAT Exists!", PROMPT + "y", ""]
        self.assertRegex(drive.read("file.OUT").decode("ascii"),
                         "^%s%s in module UPDATER  at address %s\r\n$"
                         % (re.escape("\r\n".join(question) + "\r\n"),
                            re.escape("Path/File access error"), ADDRESS))
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows()[:5], question)
        self.assertRegex(screen.row(6), console_report("Path/File access error"))
        self.assertEqual(screen.rows()[6:9], ["", KEY_PROMPT, ""])
        before_run, after_run = drive.read("V.TXT").decode().splitlines()
        self.assertEqual(before_run, after_run)
        self.assertEqual(image.files_in("DOORS"), {"RUNGAMES.BAT": OLD})
        self.assertEqual(image.attributes("DOORS\\RUNGAMES.BAT"), {"R"})


@skip_on(("dosbox", "dosbox-x"), "the DOSBox engines have no drive without a disk: a letter "
         "with nothing mounted is no drive at all")
class NoDisk(unittest.TestCase):
    def test_device_io_error_and_no_question_from_dos(self):
        # FreeDOS answers a drive that is not ready with a general failure.
        drive = disk_drive(self)
        drive.run(["VECTORS V.TXT", "SET DROMIKA=" + DOORS, "CLS", "UPDATER " + NO_ANSWERS,
                   record_errorlevel("empty"), dump_screen("S.BIN"), "VECTORS V.TXT",
                   "ECHO still here> AFTER.TXT"])
        self.assertEqual(drive.errorlevels(), {"empty": 255})
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows()[:2], [ANNOUNCEMENT, ""])
        self.assertRegex(screen.row(3), console_report("Device I/O error"))
        self.assertEqual(screen.rows()[3:], [""] * 22)
        before_run, after_run = drive.read("V.TXT").decode().splitlines()
        self.assertEqual(before_run, after_run)
        self.assertEqual(drive.read("AFTER.TXT"), b"still here\r\n")


@only_on(("freedos", "msdos4"), "the DOSBox engines write an image without the BIOS, so "
         "FAILDISK's int 13h hook never sees their writes")
class FailingWrites(unittest.TestCase):
    def test_a_command_that_fails_is_a_device_io_error(self):
        # The BIOS answers every write to B: with status 01h ("bad command"); DOS passes it on as
        # a critical error, "unknown command", on a drive that exists.
        drive = disk_drive(self)
        drive.install("FAILDISK")
        image = doors_image(drive)
        before = image.image_bytes()
        drive.run([mount_line(image.name), "FAILDISK 1 1", record_errorlevel("hook"),
                   "SET DROMIKA=" + DOORS, "UPDATER %s > BAD.OUT" % NO_ANSWERS,
                   record_errorlevel("bad"), "VECTORS V.TXT", "CLS", "UPDATER " + NO_ANSWERS,
                   record_errorlevel("con"), dump_screen("S.BIN"), "VECTORS V.TXT", UNMOUNT])
        self.assertEqual(drive.errorlevels(), {"hook": 0, "bad": 255, "con": 255})
        self.assertRegex(drive.read("BAD.OUT").decode("ascii"), report_pattern("Device I/O error"))
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows()[:2], [ANNOUNCEMENT, ""])
        self.assertRegex(screen.row(3), console_report("Device I/O error"))
        before_run, after_run = drive.read("V.TXT").decode().splitlines()
        self.assertEqual(before_run, after_run)
        self.assertEqual(image.image_bytes(), before)


class Replacing(unittest.TestCase):
    @skip_on("dosbox", "0.74 leaves a replaced file's old tail on a FAT image: a zero-byte "
             "write does not cut it there")
    def test_longer_scripts_cut_to_their_new_length(self):
        # Old scripts of three clusters and of two; Enter replaces each. Their spare clusters go
        # back to the free space: the eight scripts then take one cluster each.
        drive = disk_drive(self)
        image = doors_image(drive)
        free = image.free_bytes()
        image.write("DOORS\\RUNGAMES.BAT", b"old line of an earlier RUNGAMES\r\n" * 90)
        image.write("DOORS\\EXTRZ.BAT", b"old line of an earlier EXTRZ\r\n" * 50)
        drive.write("ENTER.TXT", b"\r\r")
        drive.run(updater_run(image.name, "cut", answers="< ENTER.TXT"))
        self.assertEqual(drive.errorlevels(), {"cut": 0})
        self.assertEqual(image.files_in("DOORS"), script_bytes(GAME_DIRECTORY))
        self.assertEqual(image.free_bytes(), free - 8 * image.cluster_bytes)

    def test_hidden_and_system_scripts_replaced_without_a_question(self):
        # No question comes (the input holds no answer), and each keeps its attributes. The old
        # files are shorter than the new ones, so this holds where a write does not cut a file.
        drive = disk_drive(self)
        image = doors_image(drive)
        for name, flags in (("RUNGAMES.BAT", "+h"), ("EXTR1.BAT", "+s"), ("EXTRZ.BAT", "+h +s")):
            image.write("DOORS\\" + name, b"old\r\n")
            image.set_attributes("DOORS\\" + name, flags)
        drive.run(updater_run(image.name, "hidden"))
        self.assertEqual(drive.errorlevels(), {"hidden": 0})
        self.assertEqual(drive.read("hidden.OUT"), ANNOUNCEMENT.encode() + b"\r\n")
        self.assertEqual(image.files_in("DOORS"), script_bytes(GAME_DIRECTORY))
        self.assertEqual([image.attributes("DOORS\\" + name) for name in SCRIPT_NAMES],
                         [{"H"}, {"S"}, set(), set(), set(), set(), set(), {"H", "S"}])


class Refusals(unittest.TestCase):
    # id, DROMIKA, message.
    CASES = [
        ("dirinway", DISK + "\\BLOCKED\\", "Path/File access error"),
        ("nodir", DISK + "\\NODIR\\", "Path not found"),
        ("plus", DISK + "\\A+B\\", "Bad file name"),
        ("semi", DISK + "\\DOORS;OLD\\", "Bad file name"),
    ]

    def test_reports_and_nothing_written(self):
        drive = disk_drive(self)
        image = doors_image(drive)
        image.mkdir("BLOCKED")
        image.mkdir("BLOCKED\\RUNGAMES.BAT")
        before = image.image_bytes()
        lines = []
        for case_id, value, _ in self.CASES:
            lines += updater_run(image.name, case_id, dromika=value)
        drive.run(lines)
        levels = drive.errorlevels()
        for case_id, _, message in self.CASES:
            with self.subTest(case_id):
                self.assertEqual(levels[case_id], 255)
                self.assertRegex(drive.read(case_id + ".OUT").decode("ascii"),
                                 report_pattern(message))
        self.assertEqual(image.names("BLOCKED"), ["RUNGAMES.BAT\\"])
        self.assertEqual(image.image_bytes(), before)


class DoorLoopOnTheImage(unittest.TestCase):
    def test_rungames_with_the_stand_ins_from_the_image(self):
        drive = disk_drive(self)
        image = doors_image(drive)
        image.install("QUITNO", "DOORS\\QUITNO.COM")
        for program in ["DORVAN"] + GAMES:
            image.install("STANDIN", "DOORS\\%s.COM" % program)
        runs = DOOR_RUNS
        image.write("DOORS\\DORVAN.COD",
                    " ".join(str(code) for _, _, codes, _ in runs for code in codes))
        image.write("DOORS\\TIRKA.COD", "99 8 1")
        for node in ("1", "9"):
            image.write("DOORS\\MINSLEFT." + node, "minutes\r\n")
        lines = [mount_line(image.name), "SET DROMIKA=" + DOORS, *ENDING_PAUSE,
                 "UPDATER " + NO_ANSWERS, record_errorlevel("updater"), DISK, "CD \\DOORS"]
        for run_id, node, _, _ in runs:
            lines += ["CALL RUNGAMES.BAT " + node, "C:", record_errorlevel(run_id), DISK]
        lines += ["C:", UNMOUNT]
        drive.run(lines, timeout=120)
        levels = drive.errorlevels()
        self.assertEqual(levels.pop("updater"), 0)
        self.assertEqual(levels, {run_id: level for run_id, _, _, level in runs})
        self.assertEqual(image.read("DOORS\\STANDIN.LOG").decode("ascii").splitlines(),
                         standin_log(runs))
        self.assertEqual(image.read("DOORS\\RUNGAMES.BAT"),
                         script_bytes(GAME_DIRECTORY)["RUNGAMES.BAT"])
        self.assertNotIn("MINSLEFT.1", image.names("DOORS"))
        self.assertEqual(image.read("DOORS\\MINSLEFT.9"), b"minutes\r\n")


if __name__ == "__main__":
    unittest.main()
