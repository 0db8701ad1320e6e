"""Fatal error reports of redirected runs, one real fault per error number, and what stays on disk."""

import os
import re
import resource
import unittest

import faults as f
from faults import ANNOUNCED, CRLF, asked, h

SCRIPTS = h.SCRIPT_NAMES


class Composition(f.FaultCase):
    # Room for every text, so that only the length limit of a text can stop composition.
    ROOMY = {"UPDATER_STRING_SPACE": str(4 << 20)}

    def test_5_game_directory_too_long_for_a_text(self):
        dromika = "ABCDEFGH\\" * 1784  # 16,056 characters
        code, out = f.run(self.root, self.env(dromika, **self.ROOMY), None)
        self.assertEqual(code, 255)
        self.assert_report(out, ANNOUNCED, "Illegal function call")
        self.assertEqual(self.listing(), ["DOORS"])

    def test_longest_game_directory_that_composes(self):
        # 16,055 characters compose; the path then fails the qualifying rules instead.
        dromika = "ABCDEFGH\\" * 1783 + "ABCDEFG\\"
        self.assertEqual(len(dromika), 16055)
        code, out = f.run(self.root, self.env(dromika, **self.ROOMY), None)
        self.assertEqual(code, 255)
        self.assert_report(out, ANNOUNCED, "Bad file name")
        self.assertEqual(self.listing(), ["DOORS"])

    def test_14_string_space_exhausted(self):
        dromika = "C:\\" + "ABCDEFGH\\" * 111
        code, out = f.run(self.root, self.env(dromika, UPDATER_STRING_SPACE="2048"), None)
        self.assertEqual(code, 255)
        self.assert_report(out, ANNOUNCED, "Out of string space")
        self.assertEqual(self.listing(), ["DOORS"])
        # With room for the texts the same value composes and fails later, on the path length.
        code, out = f.run(self.root, self.env(dromika), None)
        self.assertEqual(code, 255)
        self.assert_report(out, ANNOUNCED, "Bad file name")


class PathRefusals(f.FaultCase):
    # The game directories refused before anything is asked are rows of
    # tests/scenarios/table.py; here the longest path that qualifies, in folders deeper than a
    # DOS drive holds.
    def test_longest_path_that_qualifies(self):
        game_directory = "C:\\" + "ABCDEFGH\\" * 12 + "ABCDE\\"
        self.assertEqual(len(game_directory + "RUNGAMES.BAT"), 129)
        target = self.root.joinpath(*(["ABCDEFGH"] * 12 + ["ABCDE"]))
        target.mkdir(parents=True)
        code, out = f.run(self.root, self.env(game_directory), None)
        self.assertEqual((code, out), (0, ANNOUNCED))
        self.assert_scripts(target, h.expected_scripts(game_directory))


class WorkingDirectoryWithALongName(f.FaultCase):
    """C: is croot and the working directory croot/LongDirectoryName, which DOS cannot name: an
    absolute path does without the current directory, a relative one cannot be qualified."""

    # (DROMIKA, where the scripts land below croot, or the message of the report)
    CASES = [
        ("C:\\DOORS\\", "DOORS", None),
        ("\\DOORS\\", "DOORS", None),
        ("C:\\", ".", None),
        ("DOORS\\", None, "Device unavailable"),
        ("C:DOORS\\", None, "Device unavailable"),
        ("RUNGAMES", None, "Device unavailable"),
    ]

    def test_absolute_and_relative_game_directories(self):
        for dromika, where, message in self.CASES:
            with self.subTest(dromika=dromika):
                self.fresh()
                croot = self.root / "C"
                cwd = croot / "LongDirectoryName"
                for sub in ("DOORS", "LongDirectoryName/DOORS"):
                    (croot / sub).mkdir(parents=True)
                env = self.env(dromika, DOSDRIVE_C=str(croot))
                code, out = f.run(cwd, env, None)
                if message is None:
                    self.assertEqual((code, out), (0, ANNOUNCED))
                    game_directory = dromika[: dromika.rfind("\\") + 1]
                    self.assert_scripts(croot / where, h.expected_scripts(game_directory))
                else:
                    self.assertEqual(code, 255)
                    self.assert_report(out, ANNOUNCED, message)
                    self.assertEqual(sorted(p.name for p in croot.rglob("*.BAT")), [])


class RemovedWorkingDirectory(f.FaultCase):
    """The working directory croot/BBS is removed before the program starts; croot/DOORS holds
    another installation's EXTR1.BAT. A relative path names no folder then: with C: mapped to
    croot, C:'s current directory cannot be read; with C: the working directory itself, its root
    is gone."""

    # (DROMIKA, DOSDRIVE_C is croot, where the scripts land below croot, or the report's message)
    CASES = [
        ("DOORS\\", True, None, "Device unavailable"),
        ("C:DOORS\\", True, None, "Device unavailable"),
        ("RUNGAMES", True, None, "Device unavailable"),
        ("C:\\DOORS\\", True, "DOORS", None),
        ("DOORS\\", False, None, "Path not found"),
        ("C:\\DOORS\\", False, None, "Path not found"),
        # The scripts' own folder is the removed one: it is what is missing.
        ("C:\\", False, None, "Path not found"),
        ("\\", False, None, "Path not found"),
        ("C:", False, None, "Path not found"),
        (".\\", False, None, "Path not found"),
        ("X", False, None, "Path not found"),
    ]

    def test_relative_and_absolute_game_directories(self):
        for dromika, mapped, where, message in self.CASES:
            with self.subTest(dromika=dromika, mapped=mapped):
                self.fresh()
                croot = self.root / "C"
                cwd = croot / "BBS"
                cwd.mkdir(parents=True)
                (croot / "DOORS").mkdir()
                other = croot / "DOORS" / "EXTR1.BAT"
                other.write_bytes(b"another installation's\r\n")
                env = self.env(dromika, **({"DOSDRIVE_C": str(croot)} if mapped else {}))
                code, out = f.run(cwd, env, b"\r", preexec=lambda: os.rmdir(cwd))
                self.assertFalse(cwd.exists())
                if message is None:
                    self.assertEqual(code, 0)
                    self.assertEqual(out, ANNOUNCED + asked("C:\\DOORS\\EXTR1.BAT") + CRLF)
                    self.assert_scripts(croot / where, h.expected_scripts(dromika))
                else:
                    self.assertEqual(code, 255)
                    self.assert_report(out, ANNOUNCED, message)
                    self.assertEqual(sorted(p.name for p in croot.rglob("*.BAT")), ["EXTR1.BAT"])
                    self.assertEqual(other.read_bytes(), b"another installation's\r\n")


class FileFailures(f.FaultCase):
    def test_75_read_only_script_accepted(self):
        path = self.doors / "RUNGAMES.BAT"
        before = self.old_file(path)
        os.chmod(path, 0o444)
        code, out = f.run(self.root, self.env(), b"\r")
        self.assertEqual(code, 255)
        self.assert_report(out, ANNOUNCED + asked("C:\\DOORS\\RUNGAMES.BAT") + CRLF,
                           "Path/File access error")
        self.assert_kept(path, before)
        self.assertEqual(self.listing(self.doors), ["RUNGAMES.BAT"])

    def test_75_read_only_attribute_after_a_kept_script(self):
        kept = self.old_file(self.doors / "RUNGAMES.BAT")
        path = self.doors / "EXTR1.BAT"
        before = self.old_file(path)
        os.setxattr(path, "user.DOSATTRIB", b"0x1")
        code, out = f.run(self.root, self.env(), b"n\ry\r")
        self.assertEqual(code, 255)
        self.assert_report(
            out, ANNOUNCED + asked("C:\\DOORS\\RUNGAMES.BAT", b"n") + CRLF
            + asked("C:\\DOORS\\EXTR1.BAT", b"y") + CRLF, "Path/File access error")
        self.assert_kept(self.doors / "RUNGAMES.BAT", kept)
        self.assert_kept(path, before)
        self.assertEqual(self.listing(self.doors), ["EXTR1.BAT", "RUNGAMES.BAT"])

    def test_75_hidden_read_only_script_is_not_asked_about(self):
        path = self.doors / "RUNGAMES.BAT"
        before = self.old_file(path)
        os.setxattr(path, "user.DOSATTRIB", b"0x3")
        code, out = f.run(self.root, self.env(), None)
        self.assertEqual(code, 255)
        self.assert_report(out, ANNOUNCED, "Path/File access error")
        self.assert_kept(path, before)

    def test_75_directory_named_like_a_script(self):
        (self.doors / "EXTRF.BAT").mkdir()
        code, out = f.run(self.root, self.env(), None)
        self.assertEqual(code, 255)
        self.assert_report(out, ANNOUNCED, "Path/File access error")
        self.assert_scripts(self.doors, h.golden("doors"), SCRIPTS[:2])
        self.assertEqual(self.listing(self.doors), sorted(SCRIPTS[:3]))

    def test_75_read_only_script_as_an_ordinary_user(self):
        path = self.doors / "RUNGAMES.BAT"
        before = self.old_file(path)
        os.chmod(path, 0o444)
        for where in (self.root, self.doors, path):
            os.chown(where, f.NOBODY, f.NOBODY)
        code, out = self.run_as_nobody(b"y\r")
        self.assertEqual(code, 255)
        self.assert_report(out, ANNOUNCED + asked("C:\\DOORS\\RUNGAMES.BAT", b"y") + CRLF,
                           "Path/File access error")
        self.assert_kept(path, before)

    def test_75_directory_without_write_permission_as_an_ordinary_user(self):
        os.chmod(self.doors, 0o555)
        code, out = self.run_as_nobody(None)
        self.assertEqual(code, 255)
        self.assert_report(out, ANNOUNCED, "Path/File access error")
        self.assertEqual(self.listing(self.doors), [])

    def test_61_file_size_limit_cuts_a_write_short(self):
        code, out = f.run(self.root, self.env(), None, preexec=f.limits(FSIZE=600))
        self.assertEqual(code, 255)
        self.assert_report(out, ANNOUNCED, "Disk full")
        # The first 512-byte buffer reached the disk, then 88 of the last 165 bytes.
        expected = h.golden("doors")["RUNGAMES.BAT"]
        self.assertEqual((self.doors / "RUNGAMES.BAT").read_bytes(), expected[:600])
        self.assertEqual(self.listing(self.doors), ["RUNGAMES.BAT"])

    def test_61_small_disk_fills(self):
        drive = self.mount_tmpfs(self.root / "small", "size=16k")
        code, out = f.run(self.root, self.env("D:\\", DOSDRIVE_D=str(drive)), None)
        self.assertEqual(code, 255)
        self.assert_report(out, ANNOUNCED, "Disk full")
        # Four pages of 4 KiB: four scripts fit, the fifth is created and gets nothing.
        self.assert_scripts(drive, h.expected_scripts("D:\\"), SCRIPTS[:4])
        self.assertEqual((drive / SCRIPTS[4]).read_bytes(), b"")
        self.assertEqual(sorted(p.name for p in drive.iterdir()), sorted(SCRIPTS[:5]))

    def test_62_input_ends_before_the_answer(self):
        for stdin in (b"", b"y", b"  n"):
            with self.subTest(stdin=stdin):
                self.fresh()
                path = self.doors / "RUNGAMES.BAT"
                before = self.old_file(path)
                code, out = f.run(self.root, self.env(), stdin)
                self.assertEqual(code, 255)
                # The part of the answer that was read may show before the report.
                prompt = ANNOUNCED + asked("C:\\DOORS\\RUNGAMES.BAT")
                pattern = re.escape(prompt) + b"(?:" + re.escape(stdin) + b")?" + f.report_line(
                    "Input past end of file")
                self.assertRegex(out, b"^" + pattern + b"$")
                self.assert_kept(path, before)
                self.assertEqual(self.listing(self.doors), ["RUNGAMES.BAT"])

    def test_62_devices_with_nothing_to_send(self):
        # /dev/zero gives 00h bytes for ever; from a device that is the end, as EOF is.
        for device in ("/dev/null", "/dev/zero"):
            with self.subTest(device=device):
                self.fresh()
                path = self.doors / "RUNGAMES.BAT"
                before = self.old_file(path)
                code, out = f.run(self.root, self.env(), device, timeout=10)
                self.assertEqual(code, 255)
                self.assert_report(out, ANNOUNCED + asked("C:\\DOORS\\RUNGAMES.BAT"),
                                   "Input past end of file")
                self.assert_kept(path, before)
                self.assertEqual(self.listing(self.doors), ["RUNGAMES.BAT"])

    def test_62_at_the_second_question_keeps_what_was_done(self):
        kept = self.old_file(self.doors / "RUNGAMES.BAT")
        extrh = self.old_file(self.doors / "EXTRH.BAT")
        code, out = f.run(self.root, self.env(), b"n\r\n")
        self.assertEqual(code, 255)
        self.assert_report(
            out, ANNOUNCED + asked("C:\\DOORS\\RUNGAMES.BAT", b"n") + CRLF
            + asked("C:\\DOORS\\EXTRH.BAT"), "Input past end of file")
        self.assert_kept(self.doors / "RUNGAMES.BAT", kept)
        self.assert_kept(self.doors / "EXTRH.BAT", extrh)
        self.assert_scripts(self.doors, h.golden("doors"), SCRIPTS[1:4])
        self.assertEqual(self.listing(self.doors), sorted(SCRIPTS[:5]))

    def test_67_no_file_handle_free(self):
        # The limit drops once the program runs: its loader needs a handle to start at all.
        term = self.terminal()
        self.announced(term)
        resource.prlimit(term.proc.pid, resource.RLIMIT_NOFILE, (3, 3))
        term.send("x")
        term.wait_key_wait()
        self.assertRegex(term.rows()[2],
                         r"^Too many files in module UPDATER  at address [0-9A-F]{4}:[0-9A-F]{4}$")
        term.send("x")
        self.assertEqual(term.wait_exit(), 255)
        self.assertEqual(self.listing(self.doors), [])

    def test_70_read_only_disk(self):
        drive = self.mount_tmpfs(self.root / "ro", "ro,size=16k")
        code, out = f.run(self.root, self.env("D:\\", DOSDRIVE_D=str(drive)), None)
        self.assertEqual(code, 255)
        self.assert_report(out, ANNOUNCED, "Permission denied")
        self.assertEqual(list(drive.iterdir()), [])

    def test_70_read_only_disk_with_a_script_accepted(self):
        drive = self.mount_tmpfs(self.root / "ro", "size=64k")
        before = self.old_file(drive / "RUNGAMES.BAT")
        self.remount_read_only(drive)
        code, out = f.run(self.root, self.env("D:\\", DOSDRIVE_D=str(drive)), b"\r")
        self.assertEqual(code, 255)
        self.assert_report(out, ANNOUNCED + asked("D:\\RUNGAMES.BAT") + CRLF, "Permission denied")
        self.assert_kept(drive / "RUNGAMES.BAT", before)

    def test_57_disk_reports_write_errors(self):
        drive = self.failing_disk(self.root / "eio", "write")
        code, out = f.run(self.root, self.env("D:\\", DOSDRIVE_D=str(drive)), None)
        self.assertEqual(code, 255)
        self.assert_report(out, ANNOUNCED, "Device I/O error")
        self.assertEqual(os.listdir(drive), ["RUNGAMES.BAT"])
        self.assertEqual((drive / "RUNGAMES.BAT").read_bytes(), b"")

    def test_61_disk_that_stores_half_of_each_write(self):
        # The first 512-byte buffer is handed over and 256 bytes of it stored: the disk is full.
        drive = self.failing_disk(self.root / "half", "half")
        code, out = f.run(self.root, self.env("D:\\", DOSDRIVE_D=str(drive)), None)
        self.assertEqual(code, 255)
        self.assert_report(out, ANNOUNCED, "Disk full")
        self.assertEqual(os.listdir(drive), ["RUNGAMES.BAT"])
        self.assertEqual((drive / "RUNGAMES.BAT").read_bytes(),
                         h.expected_scripts("D:\\")["RUNGAMES.BAT"][:256])

    def test_57_disk_whose_create_is_always_interrupted(self):
        drive = self.failing_disk(self.root / "eintr", "interrupt")
        code, out = f.run(self.root, self.env("D:\\", DOSDRIVE_D=str(drive)), None)
        self.assertEqual(code, 255)
        self.assert_report(out, ANNOUNCED, "Device I/O error")
        self.assertEqual(os.listdir(drive), [])

    def test_57_disk_reports_search_errors(self):
        drive = self.failing_disk(self.root / "eio", "search")
        code, out = f.run(self.root, self.env("D:\\", DOSDRIVE_D=str(drive)), None)
        self.assertEqual(code, 255)
        self.assert_report(out, ANNOUNCED, "Device I/O error")


class Addresses(f.FaultCase):
    def address(self, dromika, stdin=None, preexec=None, setup=None):
        self.fresh()
        if setup:
            setup()
        code, out = f.run(self.root, self.env(dromika), stdin, preexec)
        self.assertEqual(code, 255, out)
        lines = out.split(CRLF)
        self.assertRegex(lines[-2], rb" at address [0-9A-F]{4}:[0-9A-F]{4}$")
        return lines[-2][-9:]

    def test_same_statement_same_address_different_statements_different(self):
        def existing():
            self.old_file(self.doors / "RUNGAMES.BAT")

        places = {
            "qualifying at the search": lambda: self.address("C:\\DOORS;OLD\\"),
            "wildcard at the open": lambda: self.address("C:\\DO*RS\\"),
            "missing directory at the create": lambda: self.address("C:\\NOWHERE\\"),
            "short write": lambda: self.address("C:\\DOORS\\", preexec=f.limits(FSIZE=600)),
            "input ends": lambda: self.address("C:\\DOORS\\", b"", setup=existing),
        }
        seen = {}
        for name, place in places.items():
            first, again = place(), place()
            self.assertEqual(first, again, f"{name}: the same in every run")
            seen[name] = first
        self.assertEqual(len(set(seen.values())), len(seen), seen)


if __name__ == "__main__":
    unittest.main()
