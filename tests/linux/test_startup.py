"""Start-up on a terminal: the missing-variable report, the announcement, both pauses, type-ahead."""

import signal
import subprocess
import sys
import time
import unittest

import harness as h
from harness import ANNOUNCEMENT, MISSING_REPORT, PROMPT, SCRIPT_NAMES


def blank_screen_below(rows, first):
    return all(row == "" for row in rows[first - 1:])


def assert_lasted(case, term, shown, seconds):
    """A pause of `seconds` that ran its course: the run began before it, and it ended before a
    pause twice as long would have, with room for a machine that holds the run off for a while
    (`shown` is when its text came, after the pause's start)."""
    case.assertGreaterEqual(time.monotonic() - term.started, seconds)
    case.assertLess(time.monotonic() - shown, 2 * seconds + 3)


def cut_short(case, term, seconds):
    """The run ended before a pause of `seconds` could have run out: it began after the run did."""
    case.assertLess(time.monotonic() - term.started, seconds, "a key ends the pause")


class MissingVariable(h.Case):
    # Environments in which no entry is named exactly DROMIKA with a value.
    CASES = [
        ("absent", {}),
        ("empty", {"DROMIKA": ""}),
        ("small letters", {"dromika": "C:\\DOORS\\"}),
        ("mixed case", {"Dromika": "C:\\DOORS\\"}),
        ("longer name", {"DROMIKAX": "C:\\DOORS\\"}),
        ("blank before the equals sign", {"DROMIKA ": "C:\\DOORS\\"}),
    ]

    def test_report_and_nothing_touched(self):
        for name, entries in self.CASES:
            with self.subTest(name):
                self.fresh()
                self.check_report(entries)

    def check_report(self, entries):
        kept = self.old_file(self.doors / "RUNGAMES.BAT")
        listing = self.listing()
        term = self.terminal(env=h.base_env(self.root, entries), prefill=True)
        term.wait_for(lambda t: t.rows()[2] == MISSING_REPORT[2] and t.cursor() == (4, 1))
        self.assertEqual(term.rows()[:3], MISSING_REPORT)
        self.assertTrue(blank_screen_below(term.rows(), 4), term.dump())
        self.assertEqual(term.bells(), 1)
        term.wait_paused()
        term.send("x")
        self.assertEqual(term.wait_exit(), 0)
        cut_short(self, term, 5)
        self.assertEqual(term.cursor(), (4, 1))
        self.assertEqual(term.rows()[:3], MISSING_REPORT)
        self.assertEqual(term.bells(), 1)
        self.assertEqual(term.pending_input(), b"x", "the pause takes no key")
        self.assert_terminal_restored(term)
        self.assertEqual(self.listing(), listing)
        self.assert_kept(self.doors / "RUNGAMES.BAT", kept)

    def test_pause_lasts_five_seconds_without_a_key(self):
        term = self.terminal(None)
        term.wait_for(lambda t: t.rows()[2] == MISSING_REPORT[2])
        shown = time.monotonic()
        self.assertEqual(term.wait_exit(30), 0)
        assert_lasted(self, term, shown, 5)
        self.assertEqual(self.listing(), ["DOORS"])


class Announcement(h.Case):
    def test_screen_cleared_in_light_grey_on_black(self):
        term = self.terminal(prefill=True)
        self.announced(term)
        self.assertEqual(term.rows()[0], ANNOUNCEMENT)
        self.assertTrue(blank_screen_below(term.rows(), 2), term.dump())
        term.send("x")
        self.assertEqual(term.wait_exit(), 0)
        for y in range(h.ROWS):
            for x in range(h.COLS):
                cell = term.screen.buffer[y][x]
                self.assertIn(cell.fg, ("default", "white"), (y + 1, x + 1))
                self.assertIn(cell.bg, ("default", "black"), (y + 1, x + 1))

    def test_pause_lasts_two_seconds_without_a_key(self):
        term = self.terminal()
        term.wait_for(lambda t: t.rows()[0] == ANNOUNCEMENT)
        shown = time.monotonic()
        self.assertEqual(term.wait_exit(30), 0)
        assert_lasted(self, term, shown, 2)
        self.assert_scripts(self.doors, h.golden("doors"))

    def test_a_key_ends_the_pause_and_stays_unread(self):
        term = self.terminal()
        self.announced(term)
        term.send("x")
        self.assertEqual(term.wait_exit(), 0)
        cut_short(self, term, 2)
        self.assertEqual(term.pending_input(), b"x")
        self.assert_scripts(self.doors, h.golden("doors"))

    def test_a_ctrl_break_ends_the_pause(self):
        term = self.terminal()
        self.announced(term)
        term.proc.send_signal(signal.SIGINT)
        self.assertEqual(term.wait_exit(), 0)
        cut_short(self, term, 2)
        self.assert_scripts(self.doors, h.golden("doors"))

    def test_a_key_typed_before_the_start_does_not_shorten_the_pause(self):
        term = self.terminal(typed_ahead=b"x")
        self.assertEqual(term.wait_exit(), 0)
        self.assertGreaterEqual(time.monotonic() - term.started, 2.0)
        self.assertEqual(term.pending_input(), b"x")
        self.assert_scripts(self.doors, h.golden("doors"))

    def test_a_key_typed_before_the_start_is_the_first_key_of_the_answer(self):
        before = self.old_file(self.doors / "RUNGAMES.BAT")
        term = self.terminal(typed_ahead=b"n")
        term.wait_for(lambda t: t.rows()[3] == PROMPT + "n")
        self.assertGreaterEqual(time.monotonic() - term.started, 2.0)
        term.send("\r")
        self.assertEqual(term.wait_exit(), 0)
        self.assert_kept(self.doors / "RUNGAMES.BAT", before)

    def test_an_enter_typed_in_line_mode_before_the_start_answers(self):
        # The line discipline turned that Enter into LF before the program took the keyboard.
        before = self.old_file(self.doors / "RUNGAMES.BAT")
        (self.doors / "EXTRH.BAT").write_bytes(b"OLD\r\n")
        term = self.terminal(cooked_ahead=b"n\r")
        term.wait_for(lambda t: t.rows()[6] == PROMPT.rstrip())
        self.assertEqual(term.rows()[3], PROMPT + "n")
        self.assert_kept(self.doors / "RUNGAMES.BAT", before)
        # An LF typed once the program has the keyboard is Ctrl-J again: it changes nothing.
        term.send("y\nz")
        term.wait_for(lambda t: t.rows()[6] == PROMPT + "yz")
        term.send("\r")
        self.assertEqual(term.wait_exit(), 0)
        self.assert_kept(self.doors / "RUNGAMES.BAT", before)
        self.assert_scripts(self.doors, h.golden("doors"), SCRIPT_NAMES[1:])

    def test_a_new_key_ends_the_pause_while_older_ones_wait(self):
        before = self.old_file(self.doors / "RUNGAMES.BAT")
        term = self.terminal(typed_ahead=b"n")
        self.announced(term)
        term.send("\r")
        self.assertEqual(term.wait_exit(), 0)
        cut_short(self, term, 2)
        self.assertEqual(term.rows()[3], PROMPT + "n")
        self.assert_kept(self.doors / "RUNGAMES.BAT", before)

    def test_answer_typed_during_the_pause_answers_the_first_question(self):
        before = self.old_file(self.doors / "RUNGAMES.BAT")
        term = self.terminal()
        self.announced(term)
        term.send("n\r")
        self.assertEqual(term.wait_exit(), 0)
        cut_short(self, term, 2)
        self.assertEqual(term.rows()[1:5],
                         ["", "C:\\DOORS\\RUNGAMES.BAT Exists!", PROMPT + "n", ""])
        self.assert_kept(self.doors / "RUNGAMES.BAT", before)
        self.assert_scripts(self.doors, h.golden("doors"), SCRIPT_NAMES[1:])

    def test_terminal_modes_restored(self):
        self.old_file(self.doors / "RUNGAMES.BAT")
        term = self.terminal()
        self.announced(term)
        term.send("y\r")
        self.assertEqual(term.wait_exit(), 0)
        self.assert_terminal_restored(term)


class Arguments(h.Case):
    def test_arguments_change_nothing(self):
        for args in (["/Y"], ["C:\\ELSEWHERE\\", "--help", "-n"], ["N"]):
            with self.subTest(args=args):
                self.fresh()
                before = self.old_file(self.doors / "RUNGAMES.BAT")
                term = self.terminal(args=args)
                self.announced(term)
                term.send("n\r")
                self.assertEqual(term.wait_exit(), 0)
                self.assertEqual(term.rows()[:5], [
                    ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!", PROMPT + "n", ""])
                self.assert_kept(self.doors / "RUNGAMES.BAT", before)
                self.assert_scripts(self.doors, h.golden("doors"), SCRIPT_NAMES[1:])


# Starts a command of argv[1] words with an environment list given entry by entry, duplicates
# and all.
EXEC_WITH_ENTRIES = """
import ctypes, os, sys
libc = ctypes.CDLL(None, use_errno=True)
def strings(items):
    array = (ctypes.c_char_p * (len(items) + 1))(*[i.encode('latin-1') for i in items], None)
    return array
words = int(sys.argv[1])
command, entries = sys.argv[2:2 + words], sys.argv[2 + words:]
libc.execve(command[0].encode(), strings(command), strings(entries))
sys.exit('execve failed: %d' % ctypes.get_errno())
"""


class EnvironmentEntries(h.Case):
    # (entries in order, directory below the working directory that receives the scripts)
    CASES = [
        (["DROMIKAX=WRONG\\", "dromika=WRONG\\", "DROMIKA=DOORS\\", "DROMIKA=OTHER\\"], "DOORS"),
        (["DROMIKA=", "DROMIKA=OTHER\\"], None),
        (["DROMIKA=DOORS\\=X"], "DOORS"),
        (["DROMIKA=OTHER\\NOTES.TXT"], "OTHER"),
    ]

    def test_first_entry_named_exactly_dromika(self):
        for entries, target in self.CASES:
            with self.subTest(entries=entries):
                names = [entry.split("=", 1)[0] for entry in entries]
                if h.emulator() and len(set(names)) < len(names):
                    self.skipTest("qemu-user hands its guest one entry per name")
                self.fresh()
                for name in ("WRONG", "OTHER"):
                    (self.root / name).mkdir()
                command = h.updater_command()
                proc = subprocess.run(
                    [sys.executable, "-c", EXEC_WITH_ENTRIES, str(len(command)), *command,
                     "PATH=/usr/bin", *entries], cwd=self.root, stdin=subprocess.DEVNULL,
                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=20)
                self.assertEqual(proc.returncode, 0, proc.stderr)
                made = [p for p in self.listing() if p.endswith(".BAT")]
                if target is None:
                    self.assertEqual(made, [])
                    self.assertIn(h.MISSING_REPORT[0].encode(), proc.stdout)
                else:
                    self.assertEqual(made, sorted(f"{target}/{n}" for n in SCRIPT_NAMES))
                    files = h.expected_scripts(target + "\\")
                    self.assert_scripts(self.root / target, files)


if __name__ == "__main__":
    unittest.main()
