"""Fatal reports of UPDATER.EXE from real refusals of Windows's file calls, and attributes."""

import re
import shutil
import unittest

import wine
from wine import h

CRLF = b"\r\n"
START = h.ANNOUNCEMENT.encode() + CRLF
ADDRESS = rb"([0-9A-F]{4}:[0-9A-F]{4})"


def report(message):
    return CRLF + message.encode() + b" in module UPDATER  at address " + ADDRESS + CRLF


def asked(dromika, name, typed):
    return CRLF + (dromika + name).encode() + b" Exists!" + CRLF + h.PROMPT.encode() + typed + CRLF


class Reports(wine.Case):
    def assert_report(self, out, before, message):
        """`out` is `before` and the report line; gives the address."""
        match = re.fullmatch(re.escape(before) + report(message), out)
        self.assertIsNotNone(match, out)
        return match.group(1)

    def addresses_of(self, *cases):
        """The addresses of the reports of redirected runs, side by side, each with its DROMIKA
        and the message that it must end with."""
        runs = h.side_by_side([lambda dromika=dromika: self.redirected(b"", dromika)
                               for dromika, _ in cases])
        addresses = []
        for (_, message), (code, out, errors) in zip(cases, runs):
            self.assertEqual(code, 255, errors)
            addresses.append(self.assert_report(out, START, message))
        return addresses


    def test_read_only_script_set_by_attrib_is_refused(self):
        # Answered y it is refused; kept with n, it is no failure and the run goes on. The two
        # runs side by side, each waiting out its pause, the second in a folder of its own.
        other = wine.short_dos_dir()
        self.addCleanup(shutil.rmtree, other, ignore_errors=True)
        folders = [self.doors, other / "DOORS"]
        for doors in folders:
            doors.mkdir(exist_ok=True)
            (doors / "RUNGAMES.BAT").write_bytes(b"OLD\r\n")
            code, _, errors = wine.attrib("+r", f"{wine.win_path(doors)}\\RUNGAMES.BAT",
                                          cwd=self.root, env=self.env(False))
            self.assertEqual(code, 0, errors)
            self.assertEqual(self.attributes(doors / "RUNGAMES.BAT"), "R")
        kept_dromika = wine.win_path(folders[1]) + "\\"
        refused, kept = h.side_by_side([lambda: self.redirected(b"\r"),
                                        lambda: self.redirected(b"n\r", kept_dromika)])
        code, out, errors = refused
        self.assertEqual(code, 255, errors)
        self.assert_report(out, START + asked(self.dromika, "RUNGAMES.BAT", b""),
                           "Path/File access error")
        self.assertEqual((self.doors / "RUNGAMES.BAT").read_bytes(), b"OLD\r\n")
        self.assertEqual(self.listing(self.doors), ["RUNGAMES.BAT"])
        code, out, errors = kept
        self.assertEqual((code, out), (0, START + asked(kept_dromika, "RUNGAMES.BAT", b"n")),
                         errors)
        self.assert_scripts(folders[1], h.expected_scripts(kept_dromika), h.SCRIPT_NAMES[1:])

    def test_hidden_and_system_scripts_are_replaced_without_a_question(self):
        for flag, name in (("+h", "RUNGAMES.BAT"), ("+s", "EXTRX.BAT")):
            (self.doors / name).write_bytes(b"OLD CONTENT\r\n" * 80)
            code, _, errors = wine.attrib(flag, f"{wine.win_path(self.doors)}\\{name}",
                                          cwd=self.root, env=self.env(False))
            self.assertEqual(code, 0, errors)
        code, out, errors = self.redirected(b"")
        self.assertEqual((code, out), (0, START), errors)
        self.assert_scripts(self.doors, h.expected_scripts(self.dromika))
        self.assertEqual(self.attributes(self.doors / "RUNGAMES.BAT"), "H")
        self.assertEqual(self.attributes(self.doors / "EXTRX.BAT"), "S")


    def test_names_that_windows_reaches_past_the_drives_are_refused(self):
        # Wine opens each of these itself (cmd writes into them), yet none names a folder of a DOS
        # drive: the run refuses them before it writes anything. The table of scenarios has the
        # share and the device namespace on a drive of their own.
        linux = str(self.doors).replace("/", "\\")
        forms = ("\\\\?\\unix" + linux + "\\", "\\\\.\\" + self.dromika, "\\\\?\\" + self.dromika)
        # Side by side: each run waits out its pause.
        runs = h.side_by_side([lambda form=form: self.redirected(b"", form) for form in forms])
        for form, (code, out, errors) in zip(forms, runs):
            with self.subTest(form):
                self.assertEqual(code, 255, errors)
                self.assert_report(out, START, "Bad file name")
                self.assertEqual(self.listing(self.root), ["DOORS"])

    def test_input_from_nul_ends_at_once(self):
        (self.doors / "RUNGAMES.BAT").write_bytes(b"OLD\r\n")
        shutil.copy(wine.program("UPDATER"), self.root / "UPDATER.EXE")
        code, _ = wine.cmd("UPDATER.EXE < NUL > OUT.TXT", self.root, self.env())
        out = (self.root / "OUT.TXT").read_bytes()
        self.assertEqual(code, 255, out)
        before = START + asked(self.dromika, "RUNGAMES.BAT", b"")[:-2]
        self.assert_report(out, before, "Input past end of file")
        self.assertEqual((self.doors / "RUNGAMES.BAT").read_bytes(), b"OLD\r\n")

    def test_addresses_name_the_failing_statement_and_stay_from_run_to_run(self):
        root = wine.win_path(self.root)
        first, again, qualify, wildcard = self.addresses_of(
            (root + "\\NOWHERE\\", "Path not found"), (root + "\\NOWHERE\\", "Path not found"),
            (root + "\\A;B\\", "Bad file name"), (root + "\\A*B\\", "Bad file name"))
        self.assertEqual(first, again)
        self.assertEqual(len({first, qualify, wildcard}), 3)


class CurrentFolderBeyondTheCodePage(wine.Case):
    """The current folder C:\\<name> holds DOORS, beside a look-alike folder C:\\<ascii>\\DOORS,
    and DROMIKA is DOORS\\: a letter that the OEM code page (437) lacks cannot be named, so the
    current folder cannot be read, and is never taken for the letter it looks like; one that it
    has names the folder itself."""

    # (current folder, look-alike or None, whether the scripts are written there)
    CASES = [
        ("\u00d8L", "OL", False),
        ("\u00d8L", None, False),
        ("D\u0141UG", "DLUG", False),
        ("\u00c9L", "EL", True),
    ]

    assert_report = Reports.assert_report

    def test_current_folder_names_no_other_folder(self):
        env = self.env("DOORS\\", LANG="C.UTF-8")
        term = self.terminal(env=env, command=[wine.WINE, "cmd", "/c", "chcp"])
        self.assertEqual(term.wait_exit(wine.START_TIMEOUT), 0)
        self.assertEqual(term.rows()[0], "Active code page: 437")
        drive_c = wine.prefix() / "drive_c"
        # The cases side by side, each run waiting out its pause, in waves that share no folder.
        waves = []
        for case in self.CASES:
            wave = next((w for w in waves if not set(case[:2]) & {n for c in w for n in c[:2]}),
                        None)
            if wave is None:
                waves.append([case])
            else:
                wave.append(case)
        for wave in waves:
            cases = [([drive_c / n for n in (name, look_alike) if n is not None], written)
                     for name, look_alike, written in wave]
            for folders, _ in cases:
                for folder in folders:
                    shutil.rmtree(folder, ignore_errors=True)
                    self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
                    (folder / "DOORS").mkdir(parents=True)
            runs = h.side_by_side([lambda folders=folders: self.redirected(b"", cwd=folders[0],
                                                                           env=env)
                                   for folders, _ in cases])
            for (name, look_alike, _), (folders, written), (code, out, errors) in zip(
                    wave, cases, runs):
                with self.subTest(folder=name, look_alike=look_alike):
                    if written:
                        self.assertEqual((code, out), (0, START), errors)
                        self.assert_scripts(folders[0] / "DOORS", h.expected_scripts("DOORS\\"))
                    else:
                        self.assertEqual(code, 255, errors)
                        self.assert_report(out, START, "Device unavailable")
                        self.assertEqual(self.listing(folders[0] / "DOORS"), [])
                    for other in folders[1:]:
                        self.assertEqual(self.listing(other / "DOORS"), [])


class ReportOnTheConsole(wine.Case):
    def test_report_then_key_prompt_then_exit_255(self):
        term = self.terminal(dromika=wine.win_path(self.root) + "\\NOWHERE\\")
        self.announced(term)
        term.send("z")  # ends the pause; the key prompt throws it away
        term.wait_key_wait(wine.START_TIMEOUT)
        rows = term.rows()
        self.assertEqual(rows[0:2], [h.ANNOUNCEMENT, ""])
        self.assertRegex(rows[2], r"^Path not found in module UPDATER  at address [0-9A-F]{4}:"
                         r"[0-9A-F]{4}$")
        self.assertEqual(rows[3:5], ["", "Hit any key to return to system"])
        self.assertIsNone(term.proc.poll())
        term.send("x")
        self.assertEqual(term.wait_exit(wine.START_TIMEOUT), 255)
        self.assertEqual(term.cursor(), (6, 1))


if __name__ == "__main__":
    unittest.main()
