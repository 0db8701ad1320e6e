"""Batch lines that record the errorlevel and set the DOS version, each engine's shell its own way,
and the batches they call."""

from engines import ENGINE

LEVELS_FILE = "LEVELS.TXT"
LEVEL_BATCH = "LEVEL.BAT"


def level_batch():
    """LEVEL.BAT: `CALL LEVEL.BAT tag` appends "tag n" to LEVELS.TXT for errorlevel n. On the
    DOSBox engines, whose shells have no %ERRORLEVEL% (DOSBox-X's is empty), of its descending
    chain exactly one line is true: IF ERRORLEVEL n holds for n or more, and IF NOT ERRORLEVEL
    n+1 cuts off the rest. FreeCOM reads a batch line by line from the disk, some 13 ms a line
    under qemu, so there it is one line with the value that IF ERRORLEVEL tests too (the tools'
    tests check that the two agree). COMMAND.COM 4.00 has no %ERRORLEVEL% and reads a batch
    line by line too, so there it is IFLEVEL.BAT, whose helpers lie on A: (harness_batches())."""
    if ENGINE == "freedos":
        return ["ECHO %%1 %%ERRORLEVEL%% >> %s" % LEVELS_FILE]
    if ENGINE == "msdos4":
        return if_level_batches()[IF_LEVEL_BATCH]
    lines = ["IF ERRORLEVEL 255 ECHO %%1 255>> %s" % LEVELS_FILE]
    for n in range(254, -1, -1):
        lines.append("IF ERRORLEVEL %d IF NOT ERRORLEVEL %d ECHO %%1 %d>> %s"
                     % (n, n + 1, n, LEVELS_FILE))
    return lines


IF_LEVEL_BATCH = "IFLEVEL.BAT"


def level_chain(name, then):
    """{name: lines} of a batch `name`.BAT and its helpers `name`0.BAT to `name`15.BAT that
    run `then` % n for the errorlevel n by IF ERRORLEVEL alone, in 32 batch lines rather than
    256: the first finds the errorlevel's sixteen, and the helper of that sixteen the
    errorlevel. A CALL of a batch runs no program, so the errorlevel reaches the helper as it
    was; once `then` has run, the lines after it no longer hold, the errorlevel being lower."""
    def between(low, high, action):
        # IF ERRORLEVEL 0 holds always and 256 is no errorlevel, so the ends test one side.
        conditions = ([] if low == 0 else ["IF ERRORLEVEL %d" % low]) + \
            ([] if high == 256 else ["IF NOT ERRORLEVEL %d" % high])
        return " ".join(conditions + [action])
    batches = {name + ".BAT": [between(16 * h, 16 * h + 16, "CALL %s%d.BAT %%1 %%2" % (name, h))
                               for h in range(16)]}
    for h in range(16):
        batches["%s%d.BAT" % (name, h)] = [between(n, n + 1, then % n)
                                           for n in range(16 * h, 16 * h + 16)]
    return batches


def harness_batches():
    """{name: lines} of the batches that the harness puts on a kernel's A:: on MS-DOS 4.00 the
    helpers of LEVEL.BAT and set_dos_version()."""
    if ENGINE != "msdos4":
        return {}
    batches = {name: lines for name, lines in if_level_batches().items()
               if name != IF_LEVEL_BATCH}
    batches.update(level_chain(VERSION_BATCH[:-4], "DOSVER %%1 %%2 %d"))
    return batches


VERSION_BATCH = "SETVER.BAT"


def if_level_batches():
    """{name: lines} of IFLEVEL.BAT and its helpers LEVEL0.BAT to LEVEL15.BAT, which a test
    puts in the drive itself: `CALL IFLEVEL.BAT tag` appends "tag n" to LEVELS.TXT as LEVEL.BAT
    does, but by IF ERRORLEVEL alone on every engine (FreeDOS's LEVEL.BAT reads %ERRORLEVEL%)
    (level_chain())."""
    batches = level_chain("LEVEL", "ECHO %%1 %d>> " + LEVELS_FILE)
    batches[IF_LEVEL_BATCH] = batches.pop("LEVEL.BAT")
    return batches


def record_errorlevel_by_if(tag):
    """A batch line that records the current errorlevel under `tag` by IF ERRORLEVEL alone;
    the drive must hold if_level_batches()."""
    return "CALL %s %s" % (IF_LEVEL_BATCH, tag)


def record_errorlevel(tag):
    """A batch line that records the current errorlevel under `tag` (letters and digits)."""
    return "CALL %s %s" % (LEVEL_BATCH, tag)


def set_dos_version(version):
    """A batch line that makes DOS report `version` ("2 10": major and minor) to the programs
    that run after it, the errorlevel left as it was: DOSBox's VER SET, or on FreeDOS, whose
    shell has none, the DOSVER tool that the machine's A: holds; on MS-DOS 4.00, which has no
    %ERRORLEVEL% either, through SETVER.BAT on A:, which passes the errorlevel on by IF
    ERRORLEVEL."""
    if ENGINE == "freedos":
        return "DOSVER %s %%ERRORLEVEL%%" % version
    if ENGINE == "msdos4":
        return "CALL %s %s" % (VERSION_BATCH, version)
    return "VER SET " + version
