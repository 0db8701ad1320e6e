"""Odd terminals: smaller than 80x25, no TERM, TERM=dumb, a size never set. The dialogue still
runs to its end, with every row drawn for the screen that the terminal has."""

import unittest

import signals as s
from signals import h
from harness import ANNOUNCEMENT, PROMPT, REDO, SCRIPT_NAMES

LONG = "y" + "x" * 59  # an answer that replaces, wider than one row with its prompt

# The answers in table order, and which scripts they keep.
ANSWERS = {
    "RUNGAMES.BAT": ["n"],
    "EXTR1.BAT": ["y"],
    "EXTRF.BAT": [""],
    "EXTRG.BAT": ["n,y", "N"],
    "EXTRH.BAT": ["yes"],
    "EXTRX.BAT": [LONG],
    "EXTRY.BAT": ["  n  "],
    "EXTRZ.BAT": ["x"],
}
KEPT = ["RUNGAMES.BAT", "EXTRG.BAT", "EXTRY.BAT"]


def drawn(lines, rows, cols):
    """The screen rows and the cursor that `lines` leave, the last one unfinished: the cursor
    moves on at once after the last column, so the unfinished line takes its length // cols + 1
    rows, and a finished one as many rows as its characters fill (one at least: its line end
    right after the last column moves no further); rows 1 to rows - 1 scroll and the last row
    stays blank."""
    shown = []
    for number, line in enumerate(lines):
        count = len(line) // cols + 1 if number == len(lines) - 1 else max(1, -(-len(line) // cols))
        shown += [line[i * cols:(i + 1) * cols] for i in range(count)]
    cursor = (min(len(shown), rows - 1), len(lines[-1]) % cols + 1)
    shown = shown[-(rows - 1):]
    return [row.rstrip() for row in shown] + [""] * (rows - len(shown)), cursor


def transcript():
    """The dialogue's lines, and for each answer the lines up to its question."""
    lines, before = [ANNOUNCEMENT], []
    for name in SCRIPT_NAMES:
        lines += ["", f"C:\\DOORS\\{name} Exists!"]
        for answer in ANSWERS[name]:
            before.append(lines + [PROMPT])
            lines.append(PROMPT + answer)
            if "," in answer:
                lines += ["", REDO]
    return lines + [""], before


class SmallAndOddTerminals(s.SignalCase):
    # id, pty rows and columns (0: never set), TERM (None: unset), the screen the program uses
    CASES = [
        ("40x12", 12, 40, "xterm", (12, 40)),
        ("80x20", 20, 80, "xterm", (20, 80)),
        ("100x40", 40, 100, "xterm", (40, 100)),
        ("no TERM", 25, 80, None, (25, 80)),
        ("TERM=dumb", 25, 80, "dumb", (25, 80)),
        ("TERM=dumb 40x12", 12, 40, "dumb", (12, 40)),
        ("no TERM 40x12", 12, 40, None, (12, 40)),
        ("size never set", 0, 0, "xterm", (25, 80)),
    ]

    def test_the_whole_dialogue(self):
        for name, rows, cols, term_name, screen in self.CASES:
            with self.subTest(name):
                self.fresh()
                self.check_dialogue(rows, cols, term_name, screen)

    def env_with(self, term_name):
        env = self.env()
        del env["TERM"]
        if term_name:
            env["TERM"] = term_name
        return env

    def check_dialogue(self, rows, cols, term_name, screen):
        befores = {name: self.old_file(self.doors / name) for name in SCRIPT_NAMES}
        term = self.terminal(env=self.env_with(term_name), rows=rows, cols=cols)
        self.misdrawn = None
        self.check_drawn(term, [ANNOUNCEMENT, ""], screen, 0)
        lines, questions = transcript()
        answers = [a for name in SCRIPT_NAMES for a in ANSWERS[name]]
        for count, (answer, before) in enumerate(zip(answers, questions), 1):
            self.check_drawn(term, before, screen, count)
            term.send(answer)
            self.check_drawn(term, before[:-1] + [PROMPT + answer], screen, count)
            term.send("\r")
        self.assertEqual(term.wait_exit(), 0, term.dump())
        self.assert_terminal_restored(term)
        self.assertEqual(term.pending_input(), b"")
        expected = h.golden("doors")
        for script in SCRIPT_NAMES:
            if script in KEPT:
                self.assert_kept(self.doors / script, befores[script])
            else:
                self.assertEqual((self.doors / script).read_bytes(), expected[script], script)
        self.check_drawn(term, lines, screen, len(answers))
        if self.misdrawn:
            self.fail(self.misdrawn)

    def check_drawn(self, term, lines, screen, prompts):
        """Waits until `prompts` questions are out and the screen shows `lines`; the first screen
        that does not is kept in self.misdrawn, so that the dialogue still runs to its end."""
        want = drawn(lines, *screen)
        marker = PROMPT.encode()
        term.wait_for(lambda t: t.output.count(marker) == prompts, timeout=5.0)
        try:
            term.wait_for(lambda t: (t.rows(), t.cursor()) == want,
                          timeout=0.5 if self.misdrawn else 3.0)
        except AssertionError:
            if self.misdrawn is None:
                expected = "\n".join(f"{i + 1:2}|{row}" for i, row in enumerate(want[0]))
                self.misdrawn = f"drawn:\n{term.dump()}\nexpected, cursor {want[1]}:\n{expected}"


if __name__ == "__main__":
    unittest.main()
