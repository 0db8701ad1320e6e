"""QUITNO.EXE under Wine: the cut of a long command line, IF ERRORLEVEL in cmd, its own name
quoted, characters that the OEM code page lacks, the exit code seen by the Linux shell."""

import shutil
import unittest

import wine

MESSAGE = b"Error in input\r\n"

# What only the Windows program has: the command line cut to what a DOS command tail holds. The
# rules that every platform shares are rows of tests/scenarios/table.py.
# (id, the command tail as written after QUITNO.EXE in the batch, exit code, standard output)
CASES = [
    ("only what a DOS command tail holds", " " + "0" * 124 + "62", 6, b""),
    ("far longer than a DOS command tail", " " + "0" * 300 + "62", 0, b""),
]

# Before each case the errorlevel is set to this, so that a case that leaves it alone shows.
PRESET = 77


class QuitnoTable(wine.Case):
    def setUp(self):
        super().setUp()
        shutil.copy(wine.program("QUITNO"), self.root / "QUITNO.EXE")

    def run_batch(self, lines):
        (self.root / "TEST.BAT").write_bytes("".join(line + "\r\n" for line in lines).encode())
        return wine.cmd("TEST.BAT", self.root, self.env(False))[1]

    def test_table_read_back_by_errorlevel(self):
        lines = ["@ECHO OFF"]
        for number, (_, tail, _, _) in enumerate(CASES):
            lines.append(f"QUITNO.EXE {PRESET}")
            lines.append(f"> OUT{number}.TXT QUITNO.EXE{tail}")
            # Not a digit before ">>", which would name a handle.
            lines.append(f"ECHO {number} %ERRORLEVEL% >> LEVELS.TXT")
        self.run_batch(lines)
        levels = dict(line.split() for line in (self.root / "LEVELS.TXT").read_text().splitlines())
        for number, (case_id, tail, level, output) in enumerate(CASES):
            with self.subTest(case_id, tail=tail):
                self.assertEqual(int(levels[str(number)]), level)
                self.assertEqual((self.root / f"OUT{number}.TXT").read_bytes(), output)

    def test_if_errorlevel_sees_62_as_rungames_does(self):
        out = self.run_batch([
            "@ECHO OFF",
            "QUITNO.EXE 62",
            "IF ERRORLEVEL 63 GOTO HIGH",
            "IF ERRORLEVEL 62 GOTO SIXTYTWO",
            "ECHO low",
            "GOTO END",
            ":HIGH",
            "ECHO high",
            "GOTO END",
            ":SIXTYTWO",
            "ECHO sixty-two",
            ":END",
        ])
        self.assertEqual(out, b"sixty-two\r\n")

    def test_program_name_with_quotes_anywhere_is_not_an_argument(self):
        # The name runs to the first blank or tab outside quotes, as cmd and the C runtime read it.
        folder = self.root / "Door Tools"
        folder.mkdir()
        shutil.copy(wine.program("QUITNO"), folder / "QUITNO.EXE")
        parent, tools = wine.win_path(self.root), "Door Tools"
        # (id, the program as the batch spells it)
        spellings = [
            ("all of it quoted", f'"{parent}\\{tools}\\QUITNO.EXE"'),
            ("only the folders quoted", f'"{parent}\\{tools}"\\QUITNO.EXE'),
            ("only the blank's folder quoted", f'{parent}\\"{tools}"\\QUITNO.EXE'),
            ("two quoted runs", f'"{parent}\\{tools}"\\"QUITNO.EXE"'),
            ("a quote inside a word", f'{parent}\\"Door "Tools\\QUITNO.EXE'),
        ]
        # (the tail after the program, what QUITNO and then ECHO %ERRORLEVEL% write)
        tails = [(" 62", ["62"]), ("", ["0"]), ("\t300", ["44"]), (' "6 2"', ["6"]),
                 (" 6 2", ["Error in input", "0"])]
        # One batch for all of them, each spelling's lines after a line that names it.
        lines, expected = ["@ECHO OFF"], []
        for number, (_, program) in enumerate(spellings):
            lines.append(f"ECHO spelling {number}")
            for tail, _ in tails:
                lines += [f"QUITNO.EXE {PRESET}", f"{program}{tail}", "ECHO %ERRORLEVEL%"]
            # IF ERRORLEVEL, as RUNGAMES.BAT reads it.
            lines += [f"{program} 62", "IF ERRORLEVEL 62 IF NOT ERRORLEVEL 63 ECHO sixty-two"]
        out = self.run_batch(lines).decode("latin-1").splitlines()
        for number, (case_id, program) in enumerate(spellings):
            with self.subTest(case_id, program=program):
                start = out.index(f"spelling {number}") + 1
                end = out.index(f"spelling {number + 1}") if number + 1 < len(spellings) else None
                self.assertEqual(out[start:end], [line for _, shown in tails for line in shown]
                                 + ["sixty-two"])

    def test_characters_outside_the_oem_code_page_are_no_digits_blanks_or_quotes(self):
        # Wine forms the command line from these arguments as Unicode; the ANSI one would hold
        # their look-alikes. Code page 437 has neither the full-width forms nor U+3000.
        # (id, the arguments, exit code, standard output)
        cases = [
            ("full-width digits", ["\uff16\uff12"], 0, b""),
            ("a full-width digit before a digit", ["\uff162"], 0, b""),
            ("a full-width minus", ["\uff0d5"], 0, b""),
            ("an ideographic space", ["6\u30002"], 6, b""),
            ("full-width quotes", ["\uff026", "2\uff02"], 0, MESSAGE),
            ("a letter that the code page has", ["6\u00e9"], 6, b""),
            ("a character beyond the BMP", ["\U0001d7d86"], 0, b""),
        ]
        env = self.env(False, LANG="C.UTF-8")
        for case_id, arguments, code, output in cases:
            with self.subTest(case_id, arguments=arguments):
                self.assertEqual(wine.wine(str(wine.program("QUITNO")), *arguments,
                                           cwd=self.root, env=env), (code, output))

    def test_exit_code_reaches_the_linux_shell(self):
        for argument, code in (("62", 62), ("-1", 255), ("1", 1)):
            with self.subTest(argument):
                self.assertEqual(wine.wine(str(wine.program("QUITNO")), argument, cwd=self.root,
                                           env=self.env(False)), (code, b""))


if __name__ == "__main__":
    unittest.main()
