"""The scenario table on a DOS engine (DOS_ENGINE, as for tests/dos): many rows in one boot,
each row on a drive of its own, made current, its keys typed ahead by KEYS, its screen dumped by
SCRDUMP and its errorlevel read back; QUITNO.COM's rows in one more boot, their errorlevels read
back by IF ERRORLEVEL.

On the DOSBox engines each row's drive is a folder of the harness's C: that MOUNT makes a drive,
up to 21 rows a boot. The kernels (FreeDOS, MS-DOS 4.00) have no MOUNT: there each row's drive
is a logical drive of its own, made from the row's folder (one disk's extended partition gives
D: to Z:, so up to 23 rows a boot), with the attributes that the kernels keep and enforce set on
it and read back from it."""

import os
import shutil
import sys
import tempfile
import unittest

import scenario as s
from table import QUITNO_ROWS, ROWS

sys.path.append(str(s.HERE.parent / "dos"))
import dos_engine  # noqa: E402
import engines  # noqa: E402
import errorlevels  # noqa: E402
import qemu_dos  # noqa: E402

PLATFORM = engines.ENGINE
KERNEL = PLATFORM in engines.KERNELS
# Drives for the rows of one boot: on the DOSBox engines none that a row names (Q: is the missing
# drive), and not the engine's own Z:; on the kernels the logical drives after C:, which come in
# order, so that a boot whose row names Q: stops before it (rows_by_boot()).
if KERNEL:
    LETTERS = "".join(chr(ord("D") + n) for n in range(qemu_dos.EXTRA_DRIVES))
else:
    LETTERS = "DEFGHIJKLMNOPRSTUVWXY"
# What the BIOS keyboard buffer holds ahead.
TYPE_AHEAD = 15
PRESET = 77

# KEYS's syntax (tests/dos/tools/keys.cpp) for each key of the table.
KEYS = {
    "Enter": "\\r", "Esc": "\\e", "Tab": "\\t", "Backspace": "\\b",
    "Left": "\\k4B00", "Right": "\\k4D00", "Up": "\\k4800", "Down": "\\k5000",
    "Home": "\\k4700", "End": "\\k4F00", "Ins": "\\k5200", "Del": "\\k5300",
    "Ctrl-Left": "\\k7300", "Ctrl-Right": "\\k7400", "Ctrl-End": "\\k7500",
    "Ctrl-Home": "\\k7700", "F1": "\\k3B00", "F5": "\\k3F00", "F12": "\\k8600",
    "Ctrl-\\": "\\k2B1C", "Ctrl-]": "\\k1B1D",
    " ": "\\s", "\\": "\\\\",
}
for letter in range(ord("A"), ord("Z") + 1):
    KEYS["Ctrl-" + chr(letter)] = "\\c" + chr(letter)


def key_list(keys):
    names = s.split_keys(keys)
    if len(names) > TYPE_AHEAD:
        raise ValueError("%d keys: the BIOS buffer holds %d ahead" % (len(names), TYPE_AHEAD))
    return "".join(KEYS.get(k, k) for k in names)


def mount_path(drive, folder):
    """How the engine's MOUNT names a folder of the drive: DOSBox 0.74 by its host path,
    DOSBox-X by its path in the engine's own file system, whose current folder is C:."""
    if engines.ENGINE == "dosbox":
        return drive.host_path(folder)
    if engines.ENGINE == "dosbox-x":
        return folder
    raise ValueError("%s has no MOUNT; its rows are hard disks of their own" % engines.ENGINE)


def row_lines(drive, row, tag, letter):
    """The batch lines of one row on drive `letter`, back on C: after it."""
    env = dict(row.env)
    if row.dromika is not None:
        env["DROMIKA"] = row.dromika
    lines = [] if KERNEL else ["MOUNT %s %s" % (letter, mount_path(drive, tag))]
    lines += [letter + ":", "CD " + row.cwd]
    lines += ["SET %s=%s" % (name, s.on_drive(value, letter)) for name, value in env.items()]
    lines.append("CLS")
    # The pause ends with a Shift tap: the pause tests prove the pause itself.
    shows = None if row.transcript is not None else \
        dos_engine.REPORTED if not row.dromika else dos_engine.ANNOUNCED
    lines.append("C:\\" + dos_engine.ending_pause(key_list(row.keys), shows))
    command = "C:\\UPDATER"
    if row.stdin is not None:
        drive.write("IO\\%s.IN" % tag, row.stdin)
        command += " < C:\\IO\\%s.IN" % tag
    if row.transcript is not None:
        command += " > C:\\IO\\%s.OUT" % tag
    lines += [command, "C:", errorlevels.record_errorlevel(tag)]
    if row.screen is not None:
        lines.append("C:\\SCRDUMP C:\\IO\\%s.SCR" % tag)
    lines += ["SET %s=" % name for name in env]
    if not KERNEL:
        lines.append("MOUNT -u " + letter)
    return lines


def attributes_of(tree):
    """{name: letters} of a row's files that have attributes."""
    return {name: value.attributes for name, value in tree.items()
            if isinstance(value, s.File) and value.attributes}


def with_attributes(tree, attributes):
    """A tree read from a host folder with the attributes that its disk image held."""
    found = {name.upper(): letters for name, letters in attributes.items()}
    out = {}
    for name, value in tree.items():
        letters = found.get(name.upper())
        out[name] = s.File(value, letters) if letters and value is not s.DIR else value
    return out


def run_boot(rows, first_number):
    """Runs rows in one boot; {row id: Outcome}."""
    drive = dos_engine.DosDrive()
    disks = {}
    try:
        for program in ("UPDATER", "KEYS", "SCRDUMP"):
            drive.install(program)
        drive.mkdir("IO")
        lines, tags = [], {}
        for number, (row, letter) in enumerate(zip(rows, LETTERS), first_number):
            tag = "R%02d" % number
            tags[row.id] = (tag, letter)
            if KERNEL:
                folder = tempfile.mkdtemp(prefix="scenario-%s-" % tag)
                disks[tag] = qemu_dos.HardDisk(folder, attributes_of(row.files))
            else:
                drive.mkdir(tag)
                folder = drive.host_path(tag)
            s.make_tree(folder, row.files, attributes=False)
            lines += row_lines(drive, row, tag, letter)
        drive.run(lines, timeout=600, disks=list(disks.values()))
        levels = drive.errorlevels()
        outcomes = {}
        for row in rows:
            tag, letter = tags[row.id]
            if KERNEL:
                disk = disks[tag]
                tree = with_attributes(s.read_tree(disk.folder, attributes=False),
                                       disk.attributes)
            else:
                tree = s.read_tree(drive.host_path(tag), attributes=False)
            outcome = s.Outcome(exit=levels.get(tag), letter=letter, tree=tree,
                                note="row %s of the boot; the engine said:\n%s" % (tag, drive.log))
            if row.transcript is not None:
                outcome.transcript = drive.read("IO\\%s.OUT" % tag)
            else:
                screen = drive.screen("IO\\%s.SCR" % tag)
                outcome.screen, outcome.cursor = screen.rows(), screen.cursor
            outcomes[row.id] = outcome
        return outcomes
    finally:
        drive.cleanup()
        if not os.environ.get("DOS_KEEP"):
            for disk in disks.values():
                shutil.rmtree(disk.folder, ignore_errors=True)


def rows_limit(row):
    """How many of LETTERS a boot of `row` may give: those before the first drive it names."""
    values = [row.dromika or ""] + list(row.env.values())
    named = [n for n, letter in enumerate(LETTERS)
             if any(letter + ":" in value.upper() for value in values)]
    return min(named, default=len(LETTERS))


def rows_by_boot(rows, size=None):
    """The rows in as few boots as their limits allow, the most limited rows first, and the
    boots as even as that lets them be: of `size` rows at most, the least size that needs no
    more boots than the largest does."""
    if size is None:
        fewest = len(rows_by_boot(rows, len(LETTERS)))
        size = next(n for n in range(-(-len(rows) // fewest), len(LETTERS) + 1)
                    if len(rows_by_boot(rows, n)) == fewest)
    planned = []
    for row in sorted(rows, key=rows_limit):
        if planned and len(planned[-1]) < min([size] + list(map(rows_limit, planned[-1] + [row]))):
            planned[-1].append(row)
        else:
            planned.append([row])
    return planned


class Scenarios(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        rows = s.rows_for(ROWS, PLATFORM)
        cls.outcomes = {}
        plan, start = [], 0
        for boot in rows_by_boot(rows):
            plan.append((boot, start))
            start += len(boot)
        for outcomes in dos_engine.boots(run_boot, plan):
            cls.outcomes.update(outcomes)

    def test_rows(self):
        s.check_rows(self, ROWS, PLATFORM, self.outcomes, attributes=KERNEL)


class QuitnoScenarios(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.drive = dos_engine.DosDrive()
        cls.drive.install("QUITNO")
        cls.drive.install("STANDIN", "PRESET")
        cls.drive.write("PRESET.COD", ("%d " % PRESET) * len(QUITNO_ROWS))
        # The errorlevel by IF ERRORLEVEL, as a user's batch reads it: the DOSBox engines'
        # LEVEL.BAT does so, FreeDOS's reads %ERRORLEVEL%, so there the shorter batches do it.
        record = errorlevels.record_errorlevel
        if KERNEL:
            for name, batch in errorlevels.if_level_batches().items():
                cls.drive.write_batch(name, batch)
            record = errorlevels.record_errorlevel_by_if
        lines = []
        for number, row in enumerate(QUITNO_ROWS):
            # The errorlevel is set first, so that a run that leaves it alone shows. The
            # redirection goes first (DOSBox would take it for part of an open quote), right
            # after the name (or the tail would keep the blank before it).
            lines += ["PRESET", "QUITNO>OUT%d.TXT%s" % (number, row.tail),
                      record("Q%d" % number)]
        # As long as the rows' boots may take: FreeDOS reads a batch line in about 13 ms, and the
        # errorlevels of 37 rows take some 1200 lines, slower still on a busy machine.
        cls.drive.run(lines, timeout=600)
        levels = cls.drive.errorlevels()
        cls.outcomes = {row.id: s.QuitnoOutcome(exit=levels.get("Q%d" % number),
                                                out=cls.read_if_there("OUT%d.TXT" % number),
                                                note=cls.drive.log)
                        for number, row in enumerate(QUITNO_ROWS)}

    @classmethod
    def read_if_there(cls, name):
        return cls.drive.read(name) if cls.drive.exists(name) else None

    @classmethod
    def tearDownClass(cls):
        cls.drive.cleanup()

    def test_rows(self):
        s.check_quitno_rows(self, QUITNO_ROWS, PLATFORM, self.outcomes)


if __name__ == "__main__":
    unittest.main()
