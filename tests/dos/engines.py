"""Which DOS engine this run is on (DOS_ENGINE), and the marks of tests that cannot hold, or fail
as known, on some of them."""

import functools
import os
import sys
import unittest

ENGINE = os.environ.get("DOS_ENGINE", "dosbox")
ENGINES = ("dosbox", "dosbox-x", "freedos", "msdos4")
# The engines that boot a real kernel on the qemu machine (qemu_dos.py).
KERNELS = ("freedos", "msdos4")
if ENGINE not in ENGINES:
    raise ValueError("DOS_ENGINE is %r, not one of %s" % (ENGINE, ", ".join(ENGINES)))


def only_on(engines, reason):
    """Skips a test or class on the other engines (`engines`: one name or several), with the
    reason why it cannot hold there."""
    return unittest.skipUnless(ENGINE in engine_names(engines), reason)


def skip_on(engines, reason):
    """Skips a test or class on the engines named, with the reason why it cannot hold there."""
    return unittest.skipIf(ENGINE in engine_names(engines), reason)


def fails_on(engines, fault, sign):
    """Marks a test that fails on the engines named for a known fault of the program under test,
    which `fault` describes. There it must fail with `sign` in the failure's text, and it says
    so on standard error; a failure without the sign stays a failure, and a pass fails too, so
    that the mark goes when the fault does."""
    def mark(test):
        if ENGINE not in engine_names(engines):
            return test

        @functools.wraps(test)
        def failing_as_known(*args, **kwargs):
            try:
                test(*args, **kwargs)
            except AssertionError as failure:
                if sign not in str(failure):
                    raise
                print("fails on %s as known: %s" % (ENGINE, fault), file=sys.stderr)
                return
            raise AssertionError("passes on %s now; the fault is mended, so the mark must go: "
                                 "%s" % (ENGINE, fault))
        return failing_as_known
    return mark


def engine_names(engines):
    names = (engines,) if isinstance(engines, str) else tuple(engines)
    unknown = set(names) - set(ENGINES)
    if unknown:
        raise ValueError("no such engine: %s" % ", ".join(sorted(unknown)))
    return names
