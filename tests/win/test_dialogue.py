"""The dialogue on the Windows console: the example run watched between its questions, a lone Esc,
Alt with keypad digits, Ctrl-C, the missing-variable report and its pause."""

import re
import shutil
import time
import unittest

import wine
from wine import h, screen_of

PROMPT = h.PROMPT
KEY_PROMPT = "Hit any key to return to system"


class ExampleDialogue(wine.Case):
    # The screen and the files at the end are the table's example-dialogue row; here where the
    # cursor waits and which scripts are written between the questions.
    def test_scripts_written_between_the_questions(self):
        self.old_file(self.doors / "RUNGAMES.BAT")
        self.old_file(self.doors / "EXTRH.BAT", b"HSLINK OLD\r\n" * 60)
        expected = h.expected_scripts(self.dromika)
        term = self.terminal()
        self.announced(term)
        term.send("n")  # ends the pause and is the first key of the first answer
        term.wait_for(lambda t: t.rows()[3] == PROMPT + "n" and t.cursor() == (4, 31),
                      wine.START_TIMEOUT)
        self.assertEqual(term.rows()[:3], [h.ANNOUNCEMENT, "", self.dromika + "RUNGAMES.BAT Exists!"])
        term.send("\r")
        self.wait_prompt(term, 2)
        self.assertEqual(term.cursor(), (7, 30))
        self.assert_scripts(self.doors, expected, ["EXTR1.BAT", "EXTRF.BAT", "EXTRG.BAT"])
        self.assertFalse((self.doors / "EXTRX.BAT").exists())
        term.send("n,y\r")
        self.wait_prompt(term, 3)
        self.assertEqual(term.cursor(), (10, 30))
        term.send("y\r")
        self.assertEqual(term.wait_exit(wine.START_TIMEOUT), 0)


class LoneEsc(wine.Case):
    def test_esc_erases_the_line(self):
        # Alone: a terminal's Esc with a key right after it is that key with Alt.
        (self.doors / "RUNGAMES.BAT").write_bytes(b"OLD\r\n")
        term = self.terminal()
        self.announced(term)
        term.send("a")  # ends the pause and is the first key of the answer
        self.echoed(term, 4, PROMPT + "a")
        term.send("b")
        term.wait_for(PROMPT + "ab", wine.START_TIMEOUT)
        term.send("\x1b")
        self.wait_prompt(term)
        term.send("n\r")
        self.assertEqual(term.wait_exit(wine.START_TIMEOUT), 0)
        self.assertEqual(term.rows()[3], PROMPT + "n")
        self.assertEqual((self.doors / "RUNGAMES.BAT").read_bytes(), b"OLD\r\n")


class AltKeypad(wine.Case):
    """Alt and keypad digits type the one character of that code, as the BIOS builds it: the
    keypad keys going down with Alt held are no cursor keys. CONPROBE KEYS writes the events as
    a Windows console sends them, ahead of the run."""

    # (id, keys as CONPROBE KEYS takes them, the answer shown, whether the file is kept)
    CASES = [
        ("x Home Alt+110", "x home alt:110", "n", True),
        ("ab Home Alt+65", "a b home alt:65", "Ab", False),
        ("x Home Alt+110 without Num Lock", "x home altnolock:110", "n", True),
        ("Alt+78 alone", "alt:78", "N", True),
        ("y Home Alt+130, a code page 437 letter", "y home alt:130", "\u00e9", False),
        ("Alt+121 then Alt+101 Alt+115", "alt:121 alt:101 altnolock:115", "yes", False),
    ]

    def test_alt_keypad_gives_the_character_alone(self):
        for name in ("UPDATER", "CONPROBE"):
            shutil.copy(wine.program(name), self.root / f"{name}.EXE")
        for name in h.SCRIPT_NAMES:
            (self.doors / name).write_bytes(b"OLD\r\n")
        answers = [keys for _, keys, _, _ in self.CASES]
        answers += ["n"] * (len(h.SCRIPT_NAMES) - len(self.CASES))
        keys = " ".join(f"{typed} enter" for typed in answers)
        # A UTF-8 terminal, so that Wine shows the code page 437 letter as itself.
        term = self.terminal(name="CONPROBE", args=("KEYS", keys, "UPDATER.EXE"),
                             env=self.env(LANG="C.UTF-8"))
        self.assertEqual(term.wait_exit(wine.START_TIMEOUT), 0, term.dump())
        transcript = [h.ANNOUNCEMENT]
        shown = [answer for _, _, answer, _ in self.CASES] + answers[len(self.CASES):]
        for name, answer in zip(h.SCRIPT_NAMES, shown):
            transcript += ["", self.dromika + name + " Exists!", PROMPT + answer]
        self.assertEqual(term.rows(), screen_of(transcript + [""]), term.dump())
        expected = h.expected_scripts(self.dromika)
        for name, (case_id, _, _, kept) in zip(h.SCRIPT_NAMES, self.CASES):
            got = (self.doors / name).read_bytes()
            self.assertEqual(got, b"OLD\r\n" if kept else expected[name], case_id)


class CtrlC(wine.Case):
    def test_ctrl_c_at_the_question_breaks_off_the_run(self):
        before = self.old_file(self.doors / "RUNGAMES.BAT")
        term = self.terminal()
        self.announced(term)
        # A typed Ctrl-C is a signal from the terminal, which throws away the keys typed before
        # it that Wine has not read yet, and the output that the test has not read yet.
        term.send("y")  # ends the pause and is the first key of the answer
        self.echoed(term, 4, PROMPT + "y")
        term.send("\x03")
        term.wait_key_wait(wine.START_TIMEOUT)
        self.assertEqual(term.rows()[3:6], [PROMPT + "y*Break*", KEY_PROMPT, ""], term.dump())
        self.assertEqual(term.proc.poll(), None, "the key prompt waits for a key")
        term.send("x")
        self.assertEqual(term.wait_exit(wine.START_TIMEOUT), 0)
        self.assertEqual(term.cursor(), (6, 1))
        self.assert_kept(self.doors / "RUNGAMES.BAT", before)
        self.assertEqual(self.listing(self.doors), ["RUNGAMES.BAT"])

    def test_ctrl_c_typed_during_the_pause_breaks_at_the_question(self):
        self.old_file(self.doors / "RUNGAMES.BAT")
        term = self.terminal()
        self.announced(term)
        term.send("\x03")
        term.wait_key_wait(wine.START_TIMEOUT)
        self.assertEqual(term.rows()[3], PROMPT + "*Break*", term.dump())
        term.send("x")
        self.assertEqual(term.wait_exit(wine.START_TIMEOUT), 0)
        self.assertEqual(self.listing(self.doors), ["RUNGAMES.BAT"])


class CtrlCWithAnswersFromAPipe(wine.Case):
    def test_question_shows_and_ctrl_c_ends_the_wait_for_a_silent_pipe(self):
        # As from a program that pipes the answers in and sends none yet: the question is on the
        # screen before the wait, and a Ctrl-C typed at the console breaks off the run as at the
        # keyboard. No key prompt follows, since input is not the console.
        self.old_file(self.doors / "RUNGAMES.BAT")
        term = self.terminal(command=[wine.WINE, str(wine.program("CONPROBE")), "SILENT",
                                      wine.win_path(wine.program("UPDATER"))])
        self.announced(term)
        self.wait_prompt(term, 1)
        term.send("\x03")
        self.assertEqual(term.wait_exit(wine.START_TIMEOUT), 0)
        # The console's input is left in its own line mode, whose echo shows the ^C.
        self.assertEqual(term.rows()[3:5], [PROMPT + "^C*Break*", ""], term.dump())
        self.assertEqual(self.listing(self.doors), ["RUNGAMES.BAT"])


class CtrlCWhileTheScreenIsWritten(wine.Case):
    """The control handler's thread takes its turn at the console while the main thread echoes
    a burst of keys: neither waits for ever for the other, and the run breaks off."""

    def test_ctrl_c_after_a_burst_of_keys(self):
        self.old_file(self.doors / "RUNGAMES.BAT")
        rows = self.root / "ROWS.TXT"
        term = self.terminal(command=[wine.WINE, str(wine.program("CONPROBE")), "ROWS",
                                      wine.win_path(rows), wine.win_path(wine.program("UPDATER"))])
        self.announced(term)
        # Sent with the keys in one write, the Ctrl-C would have the terminal throw them all away
        # before Wine read one: it goes once the echo has begun. The first ends the pause.
        term.send("y" * 40)
        term.wait_for(PROMPT + "y", wine.START_TIMEOUT)
        term.send("\x03")
        term.wait_key_wait(wine.START_TIMEOUT)
        term.send("x")
        self.assertEqual(term.wait_exit(wine.START_TIMEOUT), 0, term.dump())
        # The rows as the console holds them: the terminal threw away what it held unread of
        # the echo, and Wine's console does not draw it again.
        shown = rows.read_text().splitlines()
        self.assertRegex(shown[3], "^" + re.escape(PROMPT) + r"y{1,40}\*Break\*$", shown)
        self.assertEqual(shown[4:6], [KEY_PROMPT, ""], shown)
        self.assertEqual(self.listing(self.doors), ["RUNGAMES.BAT"])


class WindowOfAnotherSize(wine.Case):
    def test_a_window_of_100x30_is_the_screen(self):
        # Eight questions, the first answered with 75 characters: the answer wraps at column
        # 100, and the 26 rows of the dialogue come down the 30-row window with nothing scrolled.
        names = list(h.expected_scripts(self.dromika))
        for name in names:
            self.old_file(self.doors / name)
        term = self.terminal(size=(30, 100))
        self.announced(term)
        term.send("y" * 75 + "\r" * 8)
        self.assertEqual(term.wait_exit(wine.START_TIMEOUT), 0)
        lines = [h.ANNOUNCEMENT]
        for number, name in enumerate(names):
            lines += ["", self.dromika + name + " Exists!", PROMPT + ("y" * 75 if number == 0 else "")]
        shown = []
        for line in lines:
            shown += [line[i:i + 100].rstrip() for i in range(0, max(len(line), 1), 100)]
        self.assertEqual(term.rows(), shown + [""] * (30 - len(shown)), term.dump())
        self.assertEqual(term.cursor(), (len(shown) + 1, 1))


class MissingVariable(wine.Case):
    REPORT = [
        "** FATAL ERROR **",
        "Unable to create: RUNGAMES.BAT and required Upload Batch Files.",
        "DROMIKA directory information not found in environmnet.",
    ]

    def check_report(self, env):
        term = self.terminal(env=env)
        term.wait_for(lambda t: t.rows()[:3] == self.REPORT and t.cursor() == (4, 1),
                      wine.START_TIMEOUT)
        # The report waits 5 seconds or for a key; a test held off that long may find it over.
        if term.proc.poll() is not None:
            self.assertGreaterEqual(time.monotonic() - term.started, 5,
                                    "the report waits 5 seconds or for a key")
        term.send("x")
        self.assertEqual(term.wait_exit(wine.START_TIMEOUT), 0)
        # The key stays for the next program, as on DOS; Wine's console may show it once its
        # modes are back.
        rows = term.rows()
        self.assertEqual(rows[:3] + rows[4:], self.REPORT + [""] * 21, term.dump())
        self.assertIn(rows[3], ("", "x"))
        self.assertEqual(self.listing(), ["DOORS"])

    # The names that do not count, and the report's screen, are rows of the table; here its
    # pause on the console and the key that it leaves.
    def test_without_dromika(self):
        self.check_report(self.env(False))


if __name__ == "__main__":
    unittest.main()
