"""The vocabulary of the scenario table, and what every platform's runner shares: the rows, the
keys by their PC names, the files of a row's drive before and after, and the check of a run.

A row runs on a drive of its own, named C: in the table. A runner that gives the row another
letter (a DOS engine mounts each row of a boot as a drive of its own, Wine maps a drive to each
row of a session) puts that letter for every C: and c: in the row: in DROMIKA and the other
variables, in the expected rows, transcript and files. The Linux host keeps C:.
"""

import dataclasses
import os
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.append(str(HERE.parent / "linux"))
import harness as h  # noqa: E402

PLATFORMS = ("linux", "wine", "dosbox", "dosbox-x", "freedos", "msdos4")

ANNOUNCEMENT = h.ANNOUNCEMENT
PROMPT = h.PROMPT
REDO = h.REDO
MISSING_REPORT = h.MISSING_REPORT
SCRIPT_NAMES = h.SCRIPT_NAMES
# Where a report's address stands in an expected row or transcript: the digits differ by
# platform (and on DOS by load address), the form does not.
ADDRESS = "####:####"
ADDRESS_PATTERN = "[0-9A-F]{4}:[0-9A-F]{4}"
# Longer than every script, so that a replaced file that kept its old tail shows.
OLD = b"OLD CONTENT\r\n" * 100


class Dir:
    """An empty directory in a row's tree."""

    def __repr__(self):
        return "DIR"


DIR = Dir()


@dataclasses.dataclass(frozen=True)
class File:
    """A file with DOS attributes: some of the letters R (read-only), H (hidden), S (system)."""
    data: bytes
    attributes: str


@dataclasses.dataclass(frozen=True)
class Row:
    """One run of updater.

    files and after are the row's drive before and after the run: {path: bytes, File or DIR},
    paths from the drive's root with backslashes, directories implied by the files in them.
    keys are typed ahead before the start; stdin, when not None, is the redirected input
    instead of the keyboard. screen is the rows at the end (those not given are blank), and
    cursor, when given, where the cursor stands then ((row, column), from 1); transcript, when
    given instead, is standard output redirected to a file. skip names the platforms that
    cannot show the row, with the reason."""
    id: str
    after: dict
    screen: list = None
    cursor: tuple = None
    transcript: bytes = None
    dromika: str = "C:\\DOORS\\"
    env: dict = dataclasses.field(default_factory=dict)
    cwd: str = "\\"
    files: dict = dataclasses.field(default_factory=lambda: {"DOORS": DIR})
    keys: str = ""
    stdin: bytes = None
    exit: int = 0
    skip: dict = dataclasses.field(default_factory=dict)


@dataclasses.dataclass(frozen=True)
class Quitno:
    """One run of QUITNO: the command tail as typed after the program's name, the exit code that
    the shell reads back and the bytes on standard output."""
    id: str
    tail: str
    exit: int
    out: bytes = b""
    skip: dict = dataclasses.field(default_factory=dict)


def rows_for(rows, platform):
    """The rows that `platform` runs: those that it does not skip."""
    return [row for row in rows if not skip_reason(row, platform)]


# Keys by their PC names, as <Name> in a row's keys; any other character is that key.
KEY_NAMES = ["Enter", "Esc", "Tab", "Backspace", "Left", "Right", "Up", "Down", "Home", "End",
             "Ins", "Del", "Ctrl-Left", "Ctrl-Right", "Ctrl-End", "Ctrl-Home", "F1", "F5", "F12",
             "Ctrl-\\", "Ctrl-]"] + ["Ctrl-" + chr(c) for c in range(ord("A"), ord("Z") + 1)]


def split_keys(keys):
    """The keys of a row, one name or character each."""
    out = []
    for token in re.findall(r"<[^<>]+>|.", keys, re.S):
        if token.startswith("<") and len(token) > 1:
            name = token[1:-1]
            if name not in KEY_NAMES:
                raise ValueError("no key named %r" % name)
            out.append(name)
        else:
            out.append(token)
    return out


# Helpers for the rows.

def lines(*texts):
    """Console lines as redirected output holds them."""
    return "".join(text + "\r\n" for text in texts).encode("latin-1")


def report(message):
    """The fatal error report as it follows a written line: a line end, the report, a line end."""
    return b"\r\n" + ("%s in module UPDATER  at address %s" % (message, ADDRESS)).encode() + \
        b"\r\n"


def asked(path, typed=""):
    """The rows of one question: an empty row, the path, the prompt with what was typed."""
    return ["", path + " Exists!", PROMPT + typed]


def scrolled(rows):
    """What rows 1 to 24 show of more rows than they hold."""
    return rows[-24:]


def eight(game_directory, folder="DOORS", **kept):
    """The tree of a folder holding the eight scripts for a game directory; a keyword names a
    script (RUNGAMES for RUNGAMES.BAT) that holds other bytes instead."""
    files = h.expected_scripts(game_directory)
    for stem, data in kept.items():
        files[stem + ".BAT"] = data
    prefix = folder + "\\" if folder else ""
    return {prefix + name: data for name, data in files.items()}


# Moving a row to another drive letter.

def on_drive(value, letter):
    """A row's text, bytes, list or dict with C: (and c:) put on drive `letter`."""
    if letter == "C" or value is None:
        return value
    if isinstance(value, str):
        return value.replace("C:", letter + ":").replace("c:", letter.lower() + ":")
    if isinstance(value, bytes):
        return on_drive(value.decode("latin-1"), letter).encode("latin-1")
    if isinstance(value, File):
        return File(on_drive(value.data, letter), value.attributes)
    if isinstance(value, list):
        return [on_drive(v, letter) for v in value]
    if isinstance(value, dict):
        return {k: on_drive(v, letter) for k, v in value.items()}
    return value


def row_on_drive(row, letter):
    """A row's expectations with its C: put on drive `letter`."""
    return dataclasses.replace(row, after=on_drive(row.after, letter),
                               screen=on_drive(row.screen, letter),
                               transcript=on_drive(row.transcript, letter))


# Trees on the host.

ATTRIBUTE = "user.DOSATTRIB"
BITS = {"R": 0x1, "H": 0x2, "S": 0x4}


def host_path(root, name):
    return pathlib.Path(root, *name.split("\\"))


def make_tree(root, tree, attributes=True):
    """Writes a row's files below root; attributes as Linux and Wine keep them (read-only: no
    write bits; hidden and system: the DOSATTRIB extended attribute)."""
    for name, value in tree.items():
        path = host_path(root, name)
        if value is DIR:
            path.mkdir(parents=True, exist_ok=True)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        data = value.data if isinstance(value, File) else value
        path.write_bytes(data)
        if isinstance(value, File) and attributes:
            bits = sum(BITS[a] for a in value.attributes)
            if bits & ~1:
                os.setxattr(path, ATTRIBUTE, b"0x%x" % bits)
            if "R" in value.attributes:
                path.chmod(0o444)


def host_attributes(path):
    try:
        bits = int(os.getxattr(path, ATTRIBUTE).decode().strip('"'), 16)
    except OSError:
        bits = 0
    if not path.stat().st_mode & 0o222:
        bits |= 1
    return "".join(a for a, bit in BITS.items() if bits & bit)


def read_tree(root, attributes=True):
    """A host tree as a row states it: files, and the directories with nothing in them."""
    tree = {}
    root = pathlib.Path(root)
    for path in sorted(root.rglob("*")):
        name = "\\".join(path.relative_to(root).parts)
        if path.is_dir():
            if not any(path.iterdir()):
                tree[name] = DIR
        else:
            data = path.read_bytes()
            flags = host_attributes(path) if attributes else ""
            tree[name] = File(data, flags) if flags else data
    return tree


def comparable_tree(tree, attributes=True):
    """Names upper-cased as DOS sees them; attributes dropped where a platform shows none."""
    out = {}
    for name, value in tree.items():
        if isinstance(value, File) and not attributes:
            value = value.data
        out[name.upper()] = value
    return out


# The check of one run.

@dataclasses.dataclass
class Outcome:
    """What a run left: the screen's rows (or the transcript), the drive's tree, the exit code."""
    exit: int = None
    screen: list = None
    cursor: tuple = None
    transcript: bytes = None
    tree: dict = None
    note: str = ""
    letter: str = "C"  # the drive the row ran on


@dataclasses.dataclass
class QuitnoOutcome:
    """What a run of QUITNO left: the exit code as the shell read it back, standard output, and
    standard error where the platform keeps it apart (None where it does not)."""
    exit: int = None
    out: bytes = None
    errors: bytes = None
    note: str = ""


def matches(expected, got):
    """A text or bytes with ADDRESS in it against what came out."""
    if isinstance(expected, bytes):
        pattern = re.escape(expected).replace(re.escape(ADDRESS.encode()),
                                              ADDRESS_PATTERN.encode())
        return got is not None and re.fullmatch(pattern, got, re.S) is not None
    pattern = re.escape(expected).replace(re.escape(ADDRESS), ADDRESS_PATTERN)
    return got is not None and re.fullmatch(pattern, got) is not None


def check(test, row, outcome, attributes=True):
    """Asserts that a run's outcome is what the row says, on the drive that it ran on."""
    row = row_on_drive(row, outcome.letter)
    detail = "on drive %s:\n%s" % (outcome.letter, outcome.note)
    test.assertEqual(outcome.exit, row.exit, "exit code\n" + detail)
    if row.transcript is not None:
        test.assertTrue(matches(row.transcript, outcome.transcript),
                        "transcript:\nexpected %r\ngot      %r\n%s"
                        % (row.transcript, outcome.transcript, detail))
    else:
        expected = list(row.screen) + [""] * (25 - len(row.screen))
        got = outcome.screen
        same = got is not None and len(got) == 25 and all(
            matches(e.rstrip(), g) for e, g in zip(expected, got))
        test.assertTrue(same, "screen:\n%s\n%s" % (side_by_side(expected, got), detail))
        if row.cursor is not None:
            test.assertEqual(outcome.cursor, row.cursor, "cursor\n" + detail)
    test.assertEqual(comparable_tree(outcome.tree, attributes),
                     comparable_tree(row.after, attributes), "files afterwards\n" + detail)


def check_rows(test, rows, platform, outcomes, attributes=True):
    """Each row a subtest: skipped with its reason on this platform, failed with the exception
    that stopped its run, or checked against what its run left."""
    for row in rows:
        with test.subTest(row.id):
            reason = skip_reason(row, platform)
            if reason:
                test.skipTest(reason)
            outcome = outcomes[row.id]
            if isinstance(outcome, Exception):
                raise outcome
            check(test, row, outcome, attributes)


def check_quitno_rows(test, rows, platform, outcomes):
    """Each QUITNO row a subtest: skipped with its reason on this platform, or its exit code,
    standard output and (where kept apart) standard error checked: QUITNO writes none there."""
    for row in rows:
        with test.subTest(row.id):
            reason = skip_reason(row, platform)
            if reason:
                test.skipTest(reason)
            outcome = outcomes[row.id]
            test.assertEqual(outcome.exit, row.exit, "exit code\n" + outcome.note)
            test.assertEqual(outcome.out, row.out, "standard output\n" + outcome.note)
            if outcome.errors is not None:
                test.assertEqual(outcome.errors, b"", "standard error\n" + outcome.note)


def side_by_side(expected, got):
    got = got or []
    out = []
    for n in range(25):
        e = expected[n] if n < len(expected) else ""
        g = got[n] if n < len(got) else "<none>"
        mark = " " if matches(e.rstrip(), g) else "!"
        out.append("%s%2d expected |%s\n    got      |%s" % (mark, n + 1, e, g))
    return "\n".join(out)


def skip_reason(row, platform):
    return row.skip.get(platform)


def validate(rows, quitno_rows):
    """Each id once, each skip naming a platform, each row saying what comes out."""
    seen = set()
    for row in list(rows) + list(quitno_rows):
        if row.id in seen:
            raise ValueError("row id %r twice" % row.id)
        seen.add(row.id)
        for platform in row.skip:
            if platform not in PLATFORMS:
                raise ValueError("row %r skips unknown platform %r" % (row.id, platform))
    for row in rows:
        if (row.screen is None) == (row.transcript is None):
            raise ValueError("row %r needs a screen or a transcript" % row.id)
        if row.cursor is not None and row.screen is None:
            raise ValueError("row %r has a cursor but no screen" % row.id)
        split_keys(row.keys)
