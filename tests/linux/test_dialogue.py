"""The dialogue at existing scripts on a terminal: screen rows, answers, kept and replaced files."""

import unittest

import harness as h
from harness import ANNOUNCEMENT, PROMPT, REDO, SCRIPT_NAMES


def screen_of(lines):
    """The 25 rows a transcript leaves: rows 1-24 scroll, row 25 stays blank."""
    shown = lines[-24:]
    return shown + [""] * (25 - len(shown))


def screen_rows(text):
    """A line as the 80-column screen shows it."""
    return [text[i:i + 80].rstrip() for i in range(0, max(len(text), 1), 80)]


def wait_prompt(term, count, timeout=5.0):
    """Waits until the count-th question is written and waits for its answer."""
    marker = PROMPT.encode()
    term.wait_for(lambda t: t.output.count(marker) >= count and t.cursor()[1] == len(PROMPT) + 1,
                  timeout)


class ExampleDialogue(h.Case):
    def test_two_existing_scripts_answered_n_then_n_comma_y_then_y(self):
        doors = self.doors
        rungames = self.old_file(doors / "RUNGAMES.BAT")
        self.old_file(doors / "EXTRH.BAT", b"HSLINK OLD\r\n" * 60)
        inode = (doors / "EXTRH.BAT").stat().st_ino
        expected = h.golden("doors")
        term = self.terminal("C:\\DOORS\\")
        self.announced(term)
        term.send("n")  # ends the pause and is the first key of the first answer
        term.wait_for(lambda t: t.rows()[3] == PROMPT + "n" and t.cursor() == (4, 31))
        self.assertEqual(term.rows()[:3], [ANNOUNCEMENT, "", "C:\\DOORS\\RUNGAMES.BAT Exists!"])
        term.send("\r")
        wait_prompt(term, 2)
        self.assertEqual(term.cursor(), (7, 30))
        # Between the questions entries 2 to 4 are written, and nothing after entry 5 yet.
        self.assert_scripts(doors, expected, ["EXTR1.BAT", "EXTRF.BAT", "EXTRG.BAT"])
        self.assertEqual((doors / "EXTRH.BAT").read_bytes(), b"HSLINK OLD\r\n" * 60)
        self.assertFalse((doors / "EXTRX.BAT").exists())
        term.send("n,y\r")
        wait_prompt(term, 3)
        self.assertEqual(term.cursor(), (10, 30))
        term.send("y\r")
        self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(term.rows(), screen_of([
            ANNOUNCEMENT, "",
            "C:\\DOORS\\RUNGAMES.BAT Exists!", PROMPT + "n", "",
            "C:\\DOORS\\EXTRH.BAT Exists!", PROMPT + "n,y", "",
            REDO, PROMPT + "y", "",
        ]), term.dump())
        self.assertEqual(term.cursor(), (11, 1))
        self.assert_kept(doors / "RUNGAMES.BAT", rungames)
        self.assertEqual((doors / "EXTRH.BAT").read_bytes(), expected["EXTRH.BAT"])
        self.assertEqual(len(expected["EXTRH.BAT"]), 135)
        self.assertEqual((doors / "EXTRH.BAT").stat().st_ino, inode, "replaced, not re-created")
        self.assert_scripts(doors, expected, SCRIPT_NAMES[1:4] + SCRIPT_NAMES[5:])
        self.assertEqual(sorted(p.name for p in doors.iterdir()), sorted(SCRIPT_NAMES))


class PathAsComposed(h.Case):
    def test_question_shows_the_path_as_composed_not_as_qualified(self):
        for dromika in ("c:\\doors\\", "C:\\GAMES\\..\\DOORS\\", "C:/DOORS\\", "DOORS\\"):
            with self.subTest(dromika=dromika):
                self.fresh()
                before = self.old_file(self.doors / "RUNGAMES.BAT")
                term = self.terminal(dromika)
                self.announced(term)
                term.send("n\r")
                self.assertEqual(term.wait_exit(), 0)
                self.assertEqual(term.rows()[2], dromika + "RUNGAMES.BAT Exists!")
                self.assert_kept(self.doors / "RUNGAMES.BAT", before)
                self.assert_scripts(self.doors, h.expected_scripts(dromika), SCRIPT_NAMES[1:])


class AllEightExist(h.Case):
    def run_answers(self, answers):
        befores = {name: self.old_file(self.doors / name) for name in SCRIPT_NAMES}
        inodes = {name: (self.doors / name).stat().st_ino for name in SCRIPT_NAMES}
        term = self.terminal()
        self.announced(term)
        transcript = [ANNOUNCEMENT]
        for number, (name, answer) in enumerate(zip(SCRIPT_NAMES, answers), 1):
            if number > 1:
                wait_prompt(term, number)
            term.send(answer + "\r")
            transcript += ["", f"C:\\DOORS\\{name} Exists!"] + screen_rows(PROMPT + answer)
        self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(term.rows(), screen_of(transcript + [""]), term.dump())
        self.assertEqual(term.cursor(), (24, 1))
        self.assertEqual(term.output.count(PROMPT.encode()), 8)
        return befores, inodes


    def test_n_everywhere_keeps_every_file(self):
        befores, _ = self.run_answers(["n", "N"] * 4)
        for name in SCRIPT_NAMES:
            self.assert_kept(self.doors / name, befores[name])

    def test_long_last_answer_wraps_and_scrolls(self):
        long = " " * 150 + "n"
        befores, _ = self.run_answers(["n"] * 7 + [long])
        for name in SCRIPT_NAMES:
            self.assert_kept(self.doors / name, befores[name])

    def test_each_answer_decides_its_own_file(self):
        answers = ["y", "n", "", "N", "yes", "no", '"n"', "x"]
        befores, _ = self.run_answers(answers)
        expected = h.golden("doors")
        for name, answer in zip(SCRIPT_NAMES, answers):
            if answer in ("n", "N", '"n"'):
                self.assert_kept(self.doors / name, befores[name])
            else:
                self.assert_scripts(self.doors, expected, [name])


class ChangesWhileAQuestionWaits(h.Case):
    def test_each_script_is_looked_up_when_its_turn_comes(self):
        # While the first question waits, another program renames DOORS to doors, makes
        # extr1.bat and deletes EXTRF.BAT: the answer, the next search and the next write see it.
        doors = self.doors
        self.old_file(doors / "RUNGAMES.BAT")
        self.old_file(doors / "EXTRF.BAT")
        inode = (doors / "RUNGAMES.BAT").stat().st_ino
        term = self.terminal("C:\\DOORS\\")
        self.announced(term)
        term.send("y")
        term.wait_for(lambda t: t.rows()[3] == PROMPT + "y")
        lower = self.root / "doors"
        doors.rename(lower)
        extr1 = self.old_file(lower / "extr1.bat")
        (lower / "EXTRF.BAT").unlink()
        term.send("\r")
        wait_prompt(term, 2)
        self.assertEqual(term.rows()[5], "C:\\DOORS\\EXTR1.BAT Exists!")
        term.send("n\r")
        self.assertEqual(term.wait_exit(), 0)
        self.assertEqual(term.output.count(PROMPT.encode()), 2, term.dump())
        expected = h.golden("doors")
        self.assertEqual(sorted(p.name for p in self.root.iterdir()), ["doors"])
        self.assertEqual((lower / "RUNGAMES.BAT").stat().st_ino, inode)
        self.assert_kept(lower / "extr1.bat", extr1)
        self.assert_scripts(lower, expected, ["RUNGAMES.BAT"] + SCRIPT_NAMES[2:])
        self.assertEqual(sorted(p.name for p in lower.iterdir()),
                         sorted(["extr1.bat", "RUNGAMES.BAT"] + SCRIPT_NAMES[2:]))


if __name__ == "__main__":
    unittest.main()
