"""The scenarios that every platform runs: updater's runs (ROWS) and QUITNO's command lines
(QUITNO_ROWS), one row per case with an id. The vocabulary is in scenario.py; the runners are
test_<platform>.py. A new case is a new row."""

from scenario import (ANNOUNCEMENT, DIR, MISSING_REPORT, OLD, PROMPT, REDO, File, Quitno, Row,
                      asked, eight, lines, report, scrolled, validate)

DOORS = "C:\\DOORS\\"
RUNGAMES = "C:\\DOORS\\RUNGAMES.BAT"
WITH_RUNGAMES = {"DOORS\\RUNGAMES.BAT": OLD}
EVERY_STEM = ["RUNGAMES", "EXTR1", "EXTRF", "EXTRG", "EXTRH", "EXTRX", "EXTRY", "EXTRZ"]
# A game directory of 60 characters: its "Exists!" line fills an 80-column row.
SIXTY = "C:\\DIRNAME1\\DIRNAME2\\DIRNAME3\\DIRNAME4\\DIRNAME5\\DIR12345\\AB\\"

# Why a platform cannot show a row.
NO_ATTRIBUTES = "a mounted host folder keeps no hidden or system attribute"
READ_ONLY_WRITTEN = "the read-only attribute is not enforced"
TERMINAL_ESC = "a terminal's Esc with a key right after it is that key with Alt"
WINE_CTRL_C = ("Wine's console turns a typed Ctrl-C into a signal that overtakes the keys "
               "typed before it (tests/win covers Ctrl-C with a gap)")
TERMINAL_LF = "a line feed typed ahead on a terminal is the Enter that its line mode made"
DOS_SET_EMPTY = "SET with nothing after the equals sign removes the variable"
DOS_SET_CASE = "the shell's SET makes every variable name upper case"
DOS_SET_BLANK = "the shell's SET skips the blanks before a variable's name"
DOS_PIPE = "the shell takes a | in a batch line for a pipe"
DOSBOX_CONTROL = "the DOSBox engines drop the control characters of a batch line"
COMMAND_4_LINE = "COMMAND.COM 4.00 cuts a batch line at 127 characters, and with it the SET line"
ON_EVERY_DOS = ("dosbox", "dosbox-x", "freedos", "msdos4")


def wrapped(line):
    """A line as the 80-column screen shows it, row by row."""
    return [line[i:i + 80] for i in range(0, max(len(line), 1), 80)]


def composed(row_id, dromika):
    """The question for RUNGAMES.BAT in DOORS, named as `dromika` composes it, answered n."""
    return Row(row_id, dromika=dromika, files=WITH_RUNGAMES, keys="n<Enter>",
               screen=[ANNOUNCEMENT] + asked(dromika + "RUNGAMES.BAT", "n"),
               after=eight(dromika, RUNGAMES=OLD))


def all_eight(row_id, answers, kept):
    """Every script there, each question answered in turn from a file (more keys than the BIOS
    buffer holds ahead); `kept` the scripts' stems whose old bytes the answers keep."""
    names = list(eight(DOORS, folder=""))
    rows = [ANNOUNCEMENT]
    for name, answer in zip(names, answers):
        rows += ["", "C:\\DOORS\\" + name + " Exists!"] + wrapped(PROMPT + answer)
    kept = {stem: OLD for stem in kept}
    return Row(row_id, files={"DOORS\\" + name: OLD for name in names},
               stdin="".join(answer + "\r" for answer in answers).encode(),
               screen=scrolled(rows + [""]), cursor=(24, 1), after=eight(DOORS, **kept))


# A drive beside DOORS: the folder LONGDIRE.CTO, which C:\LONGDIRE\ does not name, and a file.
BESIDE_DOORS = {"DOORS": DIR, "LONGDIRE.CTO": DIR, "NOTADIR": b"a file, not a directory\r\n"}


def refused(row_id, dromika, message, skip=None):
    """A game directory refused with `message` before anything is asked, nothing created."""
    return Row(row_id, dromika=dromika, files=BESIDE_DOORS, stdin=b"",
               transcript=lines(ANNOUNCEMENT) + report(message), after=BESIDE_DOORS, exit=255,
               skip=skip or {})


def from_file(row_id, data, shown, kept):
    """The question for an existing RUNGAMES.BAT answered by the bytes `data` of a file."""
    after = eight(DOORS, RUNGAMES=OLD) if kept else eight(DOORS)
    return Row(row_id, files=WITH_RUNGAMES, stdin=data,
               screen=[ANNOUNCEMENT] + asked(RUNGAMES, shown), after=after)


def answered(row_id, keys, shown, kept, skip=None):
    """The question for an existing RUNGAMES.BAT, answered by `keys`; `shown` after the prompt;
    the old file kept or replaced."""
    after = eight(DOORS, RUNGAMES=OLD) if kept else eight(DOORS)
    return Row(row_id, files=WITH_RUNGAMES, keys=keys,
               screen=[ANNOUNCEMENT] + asked(RUNGAMES, shown), after=after, skip=skip or {})


ROWS = [
    # The eight scripts, written silently where none exists, for several game directories.
    Row("scripts-doors", screen=[ANNOUNCEMENT], after=eight(DOORS)),
    Row("scripts-current-directory", dromika="GAMES", cwd="\\HERE", files={"HERE": DIR},
        screen=[ANNOUNCEMENT], after=eight("", "HERE")),
    Row("scripts-root", dromika="\\", files={}, screen=[ANNOUNCEMENT], after=eight("\\", "")),
    Row("scripts-file-in-value", dromika="C:\\NOTES\\NOTES.TXT", files={"NOTES": DIR},
        screen=[ANNOUNCEMENT], after=eight("C:\\NOTES\\", "NOTES")),
    Row("scripts-relative", dromika="SUB\\", cwd="\\WORK", files={"WORK\\SUB": DIR},
        screen=[ANNOUNCEMENT], after=eight("SUB\\", "WORK\\SUB")),
    Row("scripts-drive-relative", dromika="C:OTHER\\X", cwd="\\WORK", files={"WORK\\OTHER": DIR},
        screen=[ANNOUNCEMENT], after=eight("C:OTHER\\", "WORK\\OTHER")),
    Row("scripts-lower-case", dromika="c:\\lower\\", files={"LOWER": DIR},
        screen=[ANNOUNCEMENT], after=eight("c:\\lower\\", "LOWER")),
    Row("scripts-two-backslashes-inside", dromika="C:\\DOORS\\\\", screen=[ANNOUNCEMENT],
        after=eight("C:\\DOORS\\\\")),
    Row("scripts-dot-dot", dromika="C:\\GAMES\\..\\DOORS\\", screen=[ANNOUNCEMENT],
        after=eight("C:\\GAMES\\..\\DOORS\\")),
    Row("scripts-sixty-characters",
        dromika="C:\\DIRNAME1\\DIRNAME2\\DIRNAME3\\DIRNAME4\\DIRNAME5\\DIR12345\\AB\\",
        files={"DIRNAME1\\DIRNAME2\\DIRNAME3\\DIRNAME4\\DIRNAME5\\DIR12345\\AB": DIR},
        screen=[ANNOUNCEMENT],
        after=eight("C:\\DIRNAME1\\DIRNAME2\\DIRNAME3\\DIRNAME4\\DIRNAME5\\DIR12345\\AB\\",
                    "DIRNAME1\\DIRNAME2\\DIRNAME3\\DIRNAME4\\DIRNAME5\\DIR12345\\AB")),

    # Lines as wide as the screen: the line end after the last column moves one row down, not
    # two, for a written line and for an answer that fills the prompt's row.
    Row("line-as-wide-as-the-screen",
        dromika=SIXTY, stdin=b"y" * 51 + b"\r\r",
        files={SIXTY[3:] + "RUNGAMES.BAT": OLD, SIXTY[3:] + "EXTR1.BAT": OLD},
        screen=[ANNOUNCEMENT] + asked(SIXTY + "RUNGAMES.BAT", "y" * 51)
        + asked(SIXTY + "EXTR1.BAT"),
        after=eight(SIXTY, SIXTY[3:-1])),

    # The answer rules: n or N alone keeps the file, anything else replaces it.
    answered("answer-enter", "<Enter>", "", kept=False),
    answered("answer-y", "y<Enter>", "y", kept=False),
    answered("answer-yes", "yes<Enter>", "yes", kept=False),
    answered("answer-no", "no<Enter>", "no", kept=False),
    answered("answer-nn", "nn<Enter>", "nn", kept=False),
    answered("answer-n", "n<Enter>", "n", kept=True),
    answered("answer-N", "N<Enter>", "N", kept=True),
    answered("answer-blanks-around-n", "   n  <Enter>", "   n", kept=True),
    answered("answer-quoted-n", '"n"<Enter>', '"n"', kept=True),
    answered("answer-quoted-N-in-blanks", '  "N"   <Enter>', '  "N"', kept=True),
    answered("answer-quoted-blank-n", '" n"<Enter>', '" n"', kept=False),
    answered("answer-unclosed-quote-n", '"n<Enter>', '"n', kept=True),
    answered("answer-comma-in-quotes", '"n,y"<Enter>', '"n,y"', kept=False),
    Row("redo-comma", files=WITH_RUNGAMES, keys="n,y<Enter>n<Enter>",
        screen=[ANNOUNCEMENT] + asked(RUNGAMES, "n,y") + ["", REDO, PROMPT + "n"],
        after=eight(DOORS, RUNGAMES=OLD)),
    Row("redo-text-after-quote", files=WITH_RUNGAMES, keys='"n"x<Enter>y<Enter>',
        screen=[ANNOUNCEMENT] + asked(RUNGAMES, '"n"x') + ["", REDO, PROMPT + "y"],
        after=eight(DOORS)),
    Row("redo-comma-after-quote", files=WITH_RUNGAMES, keys='"n",<Enter>N<Enter>',
        screen=[ANNOUNCEMENT] + asked(RUNGAMES, '"n",') + ["", REDO, PROMPT + "N"],
        after=eight(DOORS, RUNGAMES=OLD)),
    Row("redo-as-often-as-needed", files=WITH_RUNGAMES, keys="n,y<Enter>,<Enter><Enter>",
        screen=[ANNOUNCEMENT] + asked(RUNGAMES, "n,y") + ["", REDO, PROMPT + ",", "", REDO,
                                                           PROMPT],
        after=eight(DOORS)),
    Row("two-questions", files={"DOORS\\RUNGAMES.BAT": OLD, "DOORS\\EXTRH.BAT": OLD},
        keys="n<Enter>y<Enter>",
        screen=[ANNOUNCEMENT] + asked(RUNGAMES, "n") + asked("C:\\DOORS\\EXTRH.BAT", "y"),
        after=eight(DOORS, RUNGAMES=OLD)),
    # The example: two scripts there, the first kept, "Redo from start" at the second.
    Row("example-dialogue", files={"DOORS\\RUNGAMES.BAT": OLD, "DOORS\\EXTRH.BAT": OLD},
        keys="n<Enter>n,y<Enter>y<Enter>",
        screen=[ANNOUNCEMENT] + asked(RUNGAMES, "n") + asked("C:\\DOORS\\EXTRH.BAT", "n,y")
        + ["", REDO, PROMPT + "y"], cursor=(11, 1), after=eight(DOORS, RUNGAMES=OLD)),
    # The question names the script as the variable composes it, not as qualified.
    composed("question-path-small-letters", "c:\\doors\\"),
    composed("question-path-dot-dot", "C:\\GAMES\\..\\DOORS\\"),
    composed("question-path-slash", "C:/DOORS\\"),
    composed("question-path-relative", "DOORS\\"),
    all_eight("eight-answers-n-and-N-keep-all", ["n", "N"] * 4, EVERY_STEM),
    all_eight("eight-answers-each-decides-its-script",
              ["y", "n", "", "N", "yes", "no", '"n"', "x"], ["EXTR1", "EXTRG", "EXTRY"]),
    all_eight("eight-answers-long-last-answer-wraps", ["n"] * 7 + [" " * 150 + "n"],
              EVERY_STEM),
    # An answer past column 80 goes on on the next row; Enter puts the cursor below it.
    Row("answer-wraps-after-column-80", files=WITH_RUNGAMES, stdin=b"x" * 55 + b"\r",
        screen=[ANNOUNCEMENT] + asked(RUNGAMES, "x" * 51) + ["xxxx"], cursor=(6, 1),
        after=eight(DOORS)),
    Row("eight-questions-scroll",
        files={"DOORS\\" + name: OLD for name in eight(DOORS, folder="")},
        keys="<Enter>" * 8,
        screen=scrolled([ANNOUNCEMENT] + sum((asked("C:\\DOORS\\" + name, "")
                                              for name in eight(DOORS, folder="")), []) + [""]),
        after=eight(DOORS)),

    # The line editor, a key a row (or a Ctrl-letter twin).
    answered("edit-left", "x<Left>n<Enter>", "n", kept=True),
    answered("edit-ctrl-right-bracket", "x<Ctrl-]>n<Enter>", "n", kept=True),
    answered("edit-right-at-the-end", "n<Right>n<Enter>", "n n", kept=False),
    answered("edit-ctrl-backslash", "n<Ctrl-\\>n<Enter>", "n n", kept=False),
    answered("edit-right-over", "xn<Home><Right><Backspace><Enter>", "n", kept=True),
    answered("edit-home", "x<Home>n<Enter>", "n", kept=True),
    answered("edit-ctrl-k", "x<Ctrl-K>n<Enter>", "n", kept=True),
    answered("edit-end", "yn<Home><End><Backspace><Enter>", "y", kept=False),
    answered("edit-ctrl-n", "yn<Home><Ctrl-N><Backspace><Enter>", "y", kept=False),
    answered("edit-ctrl-left", "n xyz<Ctrl-Left><Ctrl-End><Enter>", "n", kept=True),
    answered("edit-ctrl-b", "n xyz<Ctrl-B><Ctrl-End><Enter>", "n", kept=True),
    answered("edit-ctrl-left-over-non-word", "ab..cd<Ctrl-Left><Ctrl-Left>n<Enter>", "nb..cd",
             kept=False),
    answered("edit-ctrl-right", "n yz<Home><Ctrl-Right><Ctrl-End><Enter>", "n", kept=True),
    answered("edit-ctrl-f", "n yz<Home><Ctrl-F><Ctrl-End><Enter>", "n", kept=True),
    answered("edit-ctrl-end", "nyes<Left><Left><Left><Ctrl-End><Enter>", "n", kept=True),
    answered("edit-ctrl-e", "nyes<Left><Left><Left><Ctrl-E><Enter>", "n", kept=True),
    answered("edit-backspace", "nx<Backspace><Enter>", "n", kept=True),
    answered("edit-ctrl-h", "nx<Ctrl-H><Enter>", "n", kept=True),
    answered("edit-backspace-at-the-start", "yn<Home><Backspace><Enter>", "n", kept=True),
    answered("edit-del", "xn<Home><Del><Enter>", "n", kept=True),
    answered("edit-del-at-the-end", "n<Del><Enter>", "n", kept=True),
    answered("edit-ins", "x<Home><Ins>n<Enter>", "nx", kept=False),
    answered("edit-ctrl-r", "x<Home><Ctrl-R>n<Enter>", "nx", kept=False),
    answered("edit-ins-twice-overwrites", "x<Home><Ins><Ins>n<Enter>", "n", kept=True),
    answered("edit-home-ends-insert", "n<Ins><Home>n<Enter>", "n", kept=True),
    answered("edit-left-at-the-start", "y<Home><Left>n<Enter>", "n", kept=True),
    answered("edit-right-ends-insert", "ab<Home><Ins><Right>n<Enter>", "an", kept=False),
    answered("edit-esc", "yes<Esc>n<Enter>", "n", kept=True,
             skip={"wine": TERMINAL_ESC}),
    answered("edit-ctrl-u", "yes<Ctrl-U>n<Enter>", "n", kept=True),
    answered("edit-tab", "a<Tab>n<Enter>", "a       n", kept=False),
    answered("edit-tab-at-the-start", "<Tab>n<Enter>", " " * 8 + "n", kept=True),
    answered("edit-up-down-change-nothing", "n<Up><Down><Enter>", "n", kept=True),
    answered("edit-ctrl-home-changes-nothing", "n<Ctrl-Home><Enter>", "n", kept=True),
    answered("edit-f1-f12-change-nothing", "<F1>n<F12><Enter>", "n", kept=True),
    answered("edit-f5-changes-nothing", "n<F5><Enter>", "n", kept=True),
    answered("edit-ctrl-t-changes-nothing", "n<Ctrl-T><Enter>", "n", kept=True),
    answered("edit-ctrl-j-changes-nothing", "n<Ctrl-J><Enter>", "n", kept=True,
             skip={"linux": TERMINAL_LF}),
    # The 256th character is refused; 255 keys cannot be typed ahead, so they come from a file.
    Row("edit-256th-character-refused", files=WITH_RUNGAMES, stdin=b" " * 254 + b"nx\r",
        screen=[ANNOUNCEMENT, "", RUNGAMES + " Exists!", PROMPT.rstrip(), "", "",
                " " * 43 + "n"],
        after=eight(DOORS, RUNGAMES=OLD)),
    Row("ctrl-c-breaks-off", files=WITH_RUNGAMES, keys="y<Ctrl-C>n<Enter>",
        transcript=lines(ANNOUNCEMENT, "", RUNGAMES + " Exists!") + (PROMPT + "y*Break*").encode(),
        after=WITH_RUNGAMES, skip={"wine": WINE_CTRL_C}),

    # Answers from a file: each byte is the key with its code.
    Row("input-file-shown-on-the-screen", files=WITH_RUNGAMES, stdin=b"n\r",
        screen=[ANNOUNCEMENT] + asked(RUNGAMES, "n"), after=eight(DOORS, RUNGAMES=OLD)),
    Row("input-file-line-feed-changes-nothing", files=WITH_RUNGAMES, stdin=b"\nn\r\n",
        screen=[ANNOUNCEMENT] + asked(RUNGAMES, "n"), after=eight(DOORS, RUNGAMES=OLD)),
    from_file("input-file-tab", b"\tn\r", " " * 8 + "n", kept=True),
    from_file("input-file-tab-after-a-letter", b"x\tn\r", "x       n", kept=False),
    from_file("input-file-backspace", b"nx\x08\r", "n", kept=True),
    from_file("input-file-esc", b"yes\x1bn\r", "n", kept=True),
    from_file("input-file-ctrl-u", b"yes\x15n\r", "n", kept=True),
    from_file("input-file-ctrl-right-bracket-and-ctrl-e", b"nyes\x1d\x1d\x1d\x05\r", "n",
              kept=True),
    from_file("input-file-ctrl-k-and-backspace", b"yn\x0b\x08\r", "n", kept=True),
    from_file("input-file-ctrl-g-and-ctrl-t", b"n\x07\x14\r", "n", kept=True),
    from_file("input-file-y", b"y\r", "y", kept=False),
    from_file("input-file-enter", b"\r", "", kept=False),
    from_file("input-file-quoted-n", b'"n"\r', '"n"', kept=True),
    Row("input-file-redo", files=WITH_RUNGAMES, stdin=b"n,y\r\nn\r",
        screen=[ANNOUNCEMENT] + asked(RUNGAMES, "n,y") + ["", REDO, PROMPT + "n"],
        after=eight(DOORS, RUNGAMES=OLD)),
    # A game directory of no folder: the scripts in the current one, the question naming the
    # script alone.
    Row("input-file-current-directory", dromika="DOORS", cwd="\\HERE",
        files={"HERE\\RUNGAMES.BAT": OLD}, stdin=b"N\r",
        transcript=lines(ANNOUNCEMENT, "", "RUNGAMES.BAT Exists!", PROMPT + "N"),
        after=eight("", "HERE", RUNGAMES=OLD)),
    Row("transcript", files={"DOORS\\RUNGAMES.BAT": OLD, "DOORS\\EXTRH.BAT": OLD},
        stdin=b"n,y\rn\ry\r",
        transcript=lines(ANNOUNCEMENT, "", RUNGAMES + " Exists!", PROMPT + "n,y", "", REDO,
                         PROMPT + "n", "", "C:\\DOORS\\EXTRH.BAT Exists!", PROMPT + "y"),
        after=eight(DOORS, RUNGAMES=OLD)),
    Row("transcript-nothing-asked", stdin=b"", transcript=lines(ANNOUNCEMENT),
        after=eight(DOORS)),

    # No DROMIKA: the report, and nothing touched.
    Row("missing-variable", dromika=None, files=WITH_RUNGAMES, screen=MISSING_REPORT,
        after=WITH_RUNGAMES),
    Row("missing-variable-transcript", dromika=None, stdin=b"",
        transcript=b"\a" + lines(*MISSING_REPORT), after={"DOORS": DIR}),
    Row("missing-variable-empty", dromika="", files=WITH_RUNGAMES, screen=MISSING_REPORT,
        after=WITH_RUNGAMES, skip={"dosbox": DOS_SET_EMPTY, "dosbox-x": DOS_SET_EMPTY,
                                   "freedos": DOS_SET_EMPTY, "msdos4": DOS_SET_EMPTY}),
    Row("missing-variable-longer-name", dromika=None, env={"DROMIKAX": DOORS},
        files=WITH_RUNGAMES, screen=MISSING_REPORT, after=WITH_RUNGAMES),
    Row("missing-variable-blank-after-name", dromika=None, env={"DROMIKA ": DOORS},
        files=WITH_RUNGAMES, screen=MISSING_REPORT, after=WITH_RUNGAMES),
    Row("missing-variable-mixed-case", dromika=None, env={"Dromika": DOORS},
        files=WITH_RUNGAMES, screen=MISSING_REPORT, after=WITH_RUNGAMES,
        skip=dict.fromkeys(ON_EVERY_DOS, DOS_SET_CASE)),
    Row("missing-variable-name-and-underscore", dromika=None, env={"DROMIKA_": DOORS},
        files=WITH_RUNGAMES, screen=MISSING_REPORT, after=WITH_RUNGAMES),
    Row("missing-variable-blank-before-name", dromika=None, env={" DROMIKA": DOORS},
        files=WITH_RUNGAMES, screen=MISSING_REPORT, after=WITH_RUNGAMES,
        skip=dict.fromkeys(ON_EVERY_DOS, DOS_SET_BLANK)),
    Row("missing-variable-small-letters", dromika=None, env={"dromika": DOORS},
        files=WITH_RUNGAMES, screen=MISSING_REPORT, after=WITH_RUNGAMES,
        skip={"dosbox": DOS_SET_CASE, "dosbox-x": DOS_SET_CASE, "freedos": DOS_SET_CASE,
              "msdos4": DOS_SET_CASE}),

    # Reports that every platform raises; input from an empty file, so no key prompt follows.
    Row("report-path-not-found", dromika="C:\\NODIR\\", files={}, stdin=b"",
        transcript=lines(ANNOUNCEMENT) + report("Path not found"), after={}, exit=255),
    Row("report-long-name-cut-to-eight", dromika="C:\\LONGDIRECTORY\\",
        files={"LONGDIRECTORY\\NOTE.TXT": b"note\r\n"}, stdin=b"",
        transcript=lines(ANNOUNCEMENT) + report("Path not found"),
        after={"LONGDIRECTORY\\NOTE.TXT": b"note\r\n"}, exit=255),
    Row("report-no-such-drive", dromika="Q:\\DOORS\\", stdin=b"",
        transcript=lines(ANNOUNCEMENT) + report("Device unavailable"), after={"DOORS": DIR},
        exit=255),
    Row("report-plus-sign", dromika="C:\\A+B\\", files={}, stdin=b"",
        transcript=lines(ANNOUNCEMENT) + report("Bad file name"), after={}, exit=255),
    Row("report-semicolon", dromika="C:\\DOORS;OLD\\", stdin=b"",
        transcript=lines(ANNOUNCEMENT) + report("Bad file name"), after={"DOORS": DIR},
        exit=255),
    Row("report-second-colon", dromika="C:\\A:B\\", files={}, stdin=b"",
        transcript=lines(ANNOUNCEMENT) + report("Bad file name"), after={}, exit=255),
    Row("report-above-the-root", dromika="C:\\..\\", files={}, stdin=b"",
        transcript=lines(ANNOUNCEMENT) + report("Bad file name"), after={}, exit=255),
    # Two backslashes first name a network share or a device: refused before anything is
    # written, never taken as folders of the current drive (even after a drive letter).
    Row("report-network-share", dromika="\\\\SERVER\\SHARE\\", files={"SERVER\\SHARE": DIR},
        stdin=b"", transcript=lines(ANNOUNCEMENT) + report("Bad file name"),
        after={"SERVER\\SHARE": DIR}, exit=255),
    Row("report-device-namespace", dromika="\\\\.\\", files={}, stdin=b"",
        transcript=lines(ANNOUNCEMENT) + report("Bad file name"), after={}, exit=255),
    Row("report-two-backslashes", dromika="\\\\", files={}, stdin=b"",
        transcript=lines(ANNOUNCEMENT) + report("Bad file name"), after={}, exit=255),
    Row("report-two-backslashes-after-drive", dromika="C:\\\\DOORS\\", stdin=b"",
        transcript=lines(ANNOUNCEMENT) + report("Bad file name"), after={"DOORS": DIR},
        exit=255),
    Row("report-wildcard", dromika="C:\\D*\\", stdin=b"",
        transcript=lines(ANNOUNCEMENT) + report("Bad file name"), after={"DOORS": DIR},
        exit=255),
    Row("report-directory-named-like-a-script", files={"DOORS\\RUNGAMES.BAT": DIR}, stdin=b"",
        transcript=lines(ANNOUNCEMENT) + report("Path/File access error"),
        after={"DOORS\\RUNGAMES.BAT": DIR}, exit=255),
    Row("report-read-only-script", files={"DOORS\\RUNGAMES.BAT": File(OLD, "R")}, stdin=b"\r",
        transcript=lines(ANNOUNCEMENT, "", RUNGAMES + " Exists!", PROMPT)
        + report("Path/File access error"),
        after={"DOORS\\RUNGAMES.BAT": File(OLD, "R")}, exit=255,
        skip={"dosbox": READ_ONLY_WRITTEN, "dosbox-x": READ_ONLY_WRITTEN}),
    Row("report-input-past-end-of-file", files=WITH_RUNGAMES, stdin=b"",
        transcript=lines(ANNOUNCEMENT, "", RUNGAMES + " Exists!") + PROMPT.encode()
        + report("Input past end of file"), after=WITH_RUNGAMES, exit=255),
    Row("report-input-past-end-of-file-mid-answer", files=WITH_RUNGAMES, stdin=b"y",
        transcript=lines(ANNOUNCEMENT, "", RUNGAMES + " Exists!") + (PROMPT + "y").encode()
        + report("Input past end of file"), after=WITH_RUNGAMES, exit=255),
    refused("refused-colon-after-a-folder", "C:\\DOORS\\A:B\\", "Bad file name"),
    refused("refused-bracket", "C:\\DO[RS\\", "Bad file name"),
    refused("refused-bar", "C:\\DO|RS\\", "Bad file name",
            skip=dict.fromkeys(ON_EVERY_DOS, DOS_PIPE)),
    refused("refused-quote", "C:\\DO\"RS\\", "Bad file name"),
    refused("refused-two-above-a-folder", "C:\\DOORS\\..\\..\\", "Bad file name"),
    refused("refused-name-starting-with-a-dot", "C:\\.DOORS\\", "Bad file name"),
    refused("refused-two-dots-in-a-name", "C:\\DOORS.A.B\\", "Bad file name"),
    refused("refused-long-name-with-extension", "C:\\LONGDIRECTORY.X\\", "Bad file name"),
    refused("refused-blank-before-the-drive", " C:\\DOORS\\", "Bad file name"),
    refused("refused-control-character", "C:\\DOORS\x01\\", "Bad file name",
            skip=dict.fromkeys(("dosbox", "dosbox-x"), DOSBOX_CONTROL)),
    refused("refused-question-mark", "C:\\DO?RS\\", "Bad file name"),
    # RUNGAMES.BAT's qualified path is 130 characters.
    refused("refused-path-too-long", "C:\\" + "ABCDEFGH\\" * 12 + "ABCDEF\\", "Bad file name",
            skip={"msdos4": COMMAND_4_LINE}),
    refused("refused-drive-x", "X:\\DOORS\\", "Device unavailable"),
    refused("refused-small-drive-letter", "q:\\DOORS\\", "Device unavailable"),
    refused("refused-folder-below-none", "C:\\DOORS\\DEEPER\\", "Path not found"),
    refused("refused-name-that-only-starts-a-folder", "C:\\LONGDIRE\\", "Path not found"),
    refused("refused-file-for-a-folder", "C:\\NOTADIR\\", "Path not found"),

    # Attributes: a read-only script is asked about, hidden and system ones are not.
    Row("read-only-script-kept-with-n", files={"DOORS\\RUNGAMES.BAT": File(OLD, "R")},
        keys="n<Enter>", screen=[ANNOUNCEMENT] + asked(RUNGAMES, "n"),
        after=eight(DOORS, RUNGAMES=File(OLD, "R"))),
    Row("hidden-script-replaced-unasked", files={"DOORS\\RUNGAMES.BAT": File(OLD, "H")},
        screen=[ANNOUNCEMENT],
        after=eight(DOORS, RUNGAMES=File(eight(DOORS)["DOORS\\RUNGAMES.BAT"], "H")),
        skip={"dosbox": NO_ATTRIBUTES, "dosbox-x": NO_ATTRIBUTES}),
    Row("system-script-replaced-unasked", files={"DOORS\\EXTRX.BAT": File(OLD, "S")},
        screen=[ANNOUNCEMENT],
        after=eight(DOORS, EXTRX=File(eight(DOORS)["DOORS\\EXTRX.BAT"], "S")),
        skip={"dosbox": NO_ATTRIBUTES, "dosbox-x": NO_ATTRIBUTES}),
]

MESSAGE = b"Error in input\r\n"
SH_JOINS = "sh joins a quoted word and the characters right after it into one word"
SH_QUOTE = "sh refuses a command line with an unclosed quote"
DOS_TAIL = "the shell cuts a batch line to what a DOS command tail holds"
FREECOM_TAIL = ("FreeCOM refuses a command tail of 126 characters, the most that a DOS command "
                "tail holds (\"Line too long.  Can not execute command.\"); 125 go through")

COMMAND_4_TAIL = ("COMMAND.COM 4.00 cuts a batch line at 127 characters, silently, so no line that "
                  "names the program leaves a command tail of 126")

QUITNO_ROWS = [
    Quitno("quitno-no-argument", "", 0),
    Quitno("quitno-blanks-and-tabs-only", "  \t \t ", 0),
    Quitno("quitno-62-after-blanks-and-tabs", "  \t \t  62", 62),
    Quitno("quitno-two-arguments", " 6 2", 0, MESSAGE),
    Quitno("quitno-three-valid-numbers", " 1 2 3", 0, MESSAGE),
    Quitno("quitno-quoted-6-blank-2", ' "6 2"', 6),
    Quitno("quitno-empty-quotes-then-62", ' "" 62', 62),
    Quitno("quitno-empty-quotes-around-one", ' "" "" 300 ""', 44),
    Quitno("quitno-quoted-62-then-7", ' "62" 7', 0, MESSAGE),
    Quitno("quitno-empty-quotes-only", ' ""', 0),
    Quitno("quitno-empty-quotes-around-two", ' "" 6 "" 2 ""', 0, MESSAGE),
    Quitno("quitno-quoted-62-glued-to-7", ' "62"7', 0, MESSAGE, skip={"linux": SH_JOINS}),
    Quitno("quitno-quoted-blanks-before-62", ' "   62"', 62),
    Quitno("quitno-62", " 62", 62),
    Quitno("quitno-1", " 1", 1),
    Quitno("quitno-255", " 255", 255),
    Quitno("quitno-256", " 256", 0),
    Quitno("quitno-300", " 300", 44),
    Quitno("quitno-999", " 999", 231),
    Quitno("quitno-minus-1", " -1", 255),
    Quitno("quitno-minus-62", " -62", 194),
    Quitno("quitno-minus-256", " -256", 0),
    Quitno("quitno-leading-zero", " 062", 62),
    Quitno("quitno-plus-7", " +7", 7),
    Quitno("quitno-trailing-letters", " 7abc", 7),
    Quitno("quitno-decimal-point", " 6.9", 6),
    Quitno("quitno-hexadecimal", " 0x10", 0),
    Quitno("quitno-exponent", " 1e3", 1),
    Quitno("quitno-letters", " abc", 0),
    Quitno("quitno-lone-minus", " -", 0),
    Quitno("quitno-lone-plus", " +", 0),
    Quitno("quitno-plus-minus-5", " +-5", 0),
    Quitno("quitno-quoted-minus-blank-5", ' "- 5"', 0),
    Quitno("quitno-twenty-nines", " " + "9" * 20, 255),
    Quitno("quitno-2-to-the-32-plus-62", " 4294967358", 62),
    Quitno("quitno-comma-is-no-separator", " 6,2", 6),
    Quitno("quitno-escaped-quote-is-a-character", ' \\"62', 0),
    Quitno("quitno-escaped-quote-opens-no-run", ' \\"6 2', 0, MESSAGE),
    Quitno("quitno-unclosed-quote", ' "62', 62, skip={"linux": SH_QUOTE}),
    Quitno("quitno-unclosed-quote-with-blanks", ' " 7 9', 7, skip={"linux": SH_QUOTE}),
    Quitno("quitno-full-command-tail", " " + "0" * 123 + "62", 62,
           skip={"freedos": FREECOM_TAIL, "msdos4": COMMAND_4_TAIL}),
]

validate(ROWS, QUITNO_ROWS)
