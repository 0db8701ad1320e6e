"""The answer's line editor driven through a real terminal: keys, echo, bell and the length limit."""

import unittest

import harness as h
from harness import KEY, PROMPT, ctrl

K = KEY


class LineEditor(h.Case):
    # What a terminal adds to the keys of tests/scenarios/table.py: the bell (rung or not, also
    # for keys whose echo and answer are rows there), the other forms that terminals send for a
    # key, keys typed one by one while the question waits (a line feed too, which typed ahead
    # would be the Enter of the terminal's line mode).
    # (name, keys sent one after another, text left after the prompt, file kept, bells)
    CASES = [
        ("Ins twice is overwrite", [b"x", K["Home"], K["Ins"], K["Ins"], b"n"], "n", True, 0),
        ("Home ends insert mode", [b"n", K["Ins"], K["Home"], b"n"], "n", True, 0),
        ("Left at the start", [b"y", K["Home"], K["Left"], b"n"], "n", True, 0),
        ("Tab", [K["Tab"], b"n"], " " * 8 + "n", True, 0),
        ("Up sounds the bell", [b"n", K["Up"]], "n", True, 1),
        ("Down and Ctrl-Home sound the bell", [b"n", K["Down"], K["CtrlHome"]], "n", True, 2),
        ("Ctrl-G sounds the bell", [b"n", ctrl("G")], "n", True, 1),
        ("Ctrl-L sounds the bell", [b"n", ctrl("L")], "n", True, 1),
        ("F keys change nothing", [b"n", K["F1"], K["F5"], K["F12"]], "n", True, 0),
        ("Ctrl-J and Ctrl-T change nothing", [b"n", b"\n", ctrl("T")], "n", True, 0),
        ("Ctrl-A goes into the line", [b"n", ctrl("A")], None, False, 0),
        ("Ctrl-Z goes into the line", [b"n", ctrl("Z")], None, False, 0),
        ("Ctrl-S goes into the line", [b"n", ctrl("S")], None, False, 0),
        ("Ctrl-Q goes into the line", [b"n", ctrl("Q")], None, False, 0),
        ("Ctrl-V goes into the line", [b"n", ctrl("V")], None, False, 0),
        ("Ctrl-O goes into the line", [b"n", ctrl("O")], None, False, 0),
        ("Ctrl-D goes into the line", [b"n", ctrl("D")], None, False, 0),
        # The other forms terminals send for the same keys.
        ("Home as SS3", [b"xn", b"\x1bOH", K["Del"]], "n", True, 0),
        ("Home as CSI 1 ~", [b"xn", b"\x1b[1~", K["Del"]], "n", True, 0),
        ("End as SS3", [b"yn", K["Home"], b"\x1bOF", K["Backspace"]], "y", False, 0),
        ("End as CSI 4 ~", [b"yn", K["Home"], b"\x1b[4~", K["Backspace"]], "y", False, 0),
        ("Left as SS3", [b"xn", b"\x1bOD", b"\x1bOD", K["Del"]], "n", True, 0),
        ("Right as SS3", [b"n", b"\x1bOC", b"n"], "n n", False, 0),
        ("F1 as CSI 11 ~", [b"n", b"\x1b[11~"], "n", True, 0),
    ]

    def test_keys(self):
        for name, keys, shown, kept, bells in self.CASES:
            with self.subTest(name):
                self.fresh()
                self.check_keys(keys, shown, kept, bells)

    def type_keys(self, term, keys):
        for key in keys:
            term.send(key)
            # A lone Esc is told from a key sequence by a gap after it: each key is taken before
            # the next one comes.
            term.wait_reading()

    def check_keys(self, keys, shown, kept, bells):
        before = self.old_file(self.doors / "RUNGAMES.BAT")
        term = self.terminal()
        self.announced(term)
        mark = len(term.output)
        term.send(keys[0])  # ends the pause and is the first key of the answer
        term.wait_for(lambda t: t.rows()[3].startswith(PROMPT.rstrip()) and t.cursor()[0] == 4)
        self.type_keys(term, keys[1:])
        term.send("\r")
        self.assertEqual(term.wait_exit(), 0)
        if shown is not None:
            self.assertEqual(term.rows()[3], (PROMPT + shown).rstrip(), term.dump())
        self.assertEqual(term.cursor(), (5, 1))
        self.assertEqual(term.bells(mark), bells)
        if kept:
            self.assert_kept(self.doors / "RUNGAMES.BAT", before)
        else:
            self.assert_scripts(self.doors, h.golden("doors"), ["RUNGAMES.BAT"])


class WrappedAnswer(h.Case):
    """An answer longer than the prompt's row: the echo follows it onto the next rows."""

    def run_keys(self, keys):
        before = self.old_file(self.doors / "RUNGAMES.BAT")
        term = self.terminal()
        self.announced(term)
        for key in keys:
            term.send(key)
            term.wait_reading()
        term.send("\r")
        self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(term.rows()[3:7], [PROMPT + "n", "", "", ""], term.dump())
        self.assert_kept(self.doors / "RUNGAMES.BAT", before)
        return term

    def test_esc_erases_every_row_of_the_answer(self):
        self.run_keys([b"y" * 120, K["Esc"], b"n"])

    def test_deleting_pulls_the_next_row_back(self):
        self.run_keys([b"y" * 60 + b"n", K["Home"], K["Del"] * 60])

    def test_backspace_across_the_row_boundary(self):
        term = self.run_keys([b"n" + b"y" * 60, K["Backspace"] * 60])
        self.assertEqual(term.cursor(), (5, 1))


class LengthLimit(h.Case):
    def start(self, text):
        """The question for RUNGAMES.BAT with `text` typed and echoed."""
        self.before = self.old_file(self.doors / "RUNGAMES.BAT")
        term = self.terminal()
        self.announced(term)
        self.mark = len(term.output)
        term.send(text)
        end = len(PROMPT) + len(text)
        term.wait_for(lambda t: t.cursor() == (4 + end // 80, end % 80 + 1))
        return term

    def finish(self, term, bells, last_row):
        term.wait_reading()
        term.send("\r")
        self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(term.bells(self.mark), bells)
        self.assertEqual(term.cursor(), (last_row + 1, 1), term.dump())
        self.assert_kept(self.doors / "RUNGAMES.BAT", self.before)

    def test_256th_character_rings_and_is_not_taken(self):
        term = self.start(" " * 254 + "n")
        term.send("x")
        self.finish(term, 1, 7)
        # The answer wraps over four rows; the n stands last on the fourth.
        self.assertEqual(term.rows()[3], PROMPT.rstrip())
        self.assertEqual(term.rows()[6], " " * 43 + "n")

    def test_insert_at_the_limit_rings(self):
        term = self.start(" " * 254 + "n")
        term.send(K["Home"])
        term.wait_reading()
        term.send(K["Ins"])
        term.wait_reading()
        term.send("x")
        # Enter with the cursor at the start: the row below the prompt's.
        self.finish(term, 1, 4)

    def test_a_group_that_would_pass_the_limit_is_refused_whole(self):
        term = self.start(" " * 249 + "n")
        term.send("yyyyyy")  # one group of six keys: 256 characters
        self.finish(term, 1, 7)
        self.assertEqual(term.rows()[6], " " * 38 + "n")

    def test_a_group_that_fits_is_taken(self):
        term = self.start(" " * 249 + "n")
        term.send(" " * 5)
        self.finish(term, 0, 7)


if __name__ == "__main__":
    unittest.main()
