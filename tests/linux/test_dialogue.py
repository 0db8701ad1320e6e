"""The dialogue at existing scripts on a terminal, watched while it runs: the cursor at each
question, the scripts written between the questions, files changed while a question waits. The
screens and files at the end of the dialogue are rows of tests/scenarios/table.py."""

import unittest

import harness as h
from harness import ANNOUNCEMENT, PROMPT, SCRIPT_NAMES


def wait_prompt(term, count, timeout=5.0):
    """Waits until the count-th question is written and waits for its answer."""
    marker = PROMPT.encode()
    term.wait_for(lambda t: t.output.count(marker) >= count and t.cursor()[1] == len(PROMPT) + 1,
                  timeout)


class ExampleDialogue(h.Case):
    # The screen and the files at the end are the table's example-dialogue row; here what only a
    # run watched while its questions wait shows: where the cursor waits, which scripts are
    # written between the questions, and a replaced script kept as the same file.
    def test_scripts_written_between_the_questions(self):
        doors = self.doors
        self.old_file(doors / "RUNGAMES.BAT")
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
        self.assertEqual((doors / "EXTRH.BAT").read_bytes(), expected["EXTRH.BAT"])
        self.assertEqual(len(expected["EXTRH.BAT"]), 135)
        self.assertEqual((doors / "EXTRH.BAT").stat().st_ino, inode, "replaced, not re-created")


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
