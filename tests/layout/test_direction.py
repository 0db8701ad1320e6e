"""The core calls the platforms and never the other way: no platform file includes a header of the
core, the DOS runtime below the DOS platform includes only its own, and the host platform's library
names no symbol that the core's library defines."""
import os
import pathlib
import re
import subprocess
import unittest

UPDATER = pathlib.Path(__file__).resolve().parents[2] / "updater"
PLATFORM = UPDATER / "platform"
# The runtime of the DOS programs, below the DOS platform.
DOS_RUNTIME = UPDATER.parent / "dos_runtime"
# Helpers of the unit tests, which the tests of either side may include.
TEST_HELPERS = UPDATER.parent / "tests" / "unit"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def upward_includes(text, folder):
    """The quoted includes of `text`, a file in `folder`, that name neither an interface header,
    nor a header of that folder, nor (in the DOS platform's) one of the DOS runtime, nor a helper
    of the unit tests."""
    found = []
    for name in INCLUDE.findall(text):
        if name.startswith("platform/") and (UPDATER / name).exists():
            continue
        if (folder / name).exists():
            continue
        if folder.name == "dos" and (DOS_RUNTIME / name).exists():
            continue
        if (TEST_HELPERS / name).exists():
            continue
        found.append(name)
    return found


def symbols(library, *options):
    """(name, type) of the library's symbols, names mangled so that none holds a blank."""
    out = subprocess.run(["nm", "--format=posix", *options, library], check=True,
                         capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 2 and not line.endswith(":"):
            names.add((fields[0], fields[1]))
    return names


class Direction(unittest.TestCase):
    def test_platform_files_include_no_core_header(self):
        sources = sorted(p for p in PLATFORM.rglob("*") if p.suffix in (".h", ".cpp"))
        self.assertGreater(len(sources), 30)
        for source in sources:
            with self.subTest(source=str(source.relative_to(UPDATER))):
                self.assertEqual(upward_includes(source.read_text(), source.parent), [])

    def test_the_dos_runtime_includes_only_its_own_headers(self):
        sources = sorted(p for p in DOS_RUNTIME.iterdir() if p.suffix in (".h", ".cpp", ".S"))
        self.assertGreater(len(sources), 10)
        for source in sources:
            with self.subTest(source=source.name):
                names = INCLUDE.findall(source.read_text())
                self.assertEqual([n for n in names if not (DOS_RUNTIME / n).exists()], [])

    def test_a_core_header_counts_as_upward(self):
        text = ('#include <cstddef>\n#include "platform/files.h"\n#include "terminal.h"\n'
                '#include "fatal_report.h"\n#include "text.h"\n#include "platform/nothing.h"\n')
        self.assertEqual(upward_includes(text, PLATFORM / "posix"),
                         ["fatal_report.h", "text.h", "platform/nothing.h"])
        self.assertEqual(upward_includes('#include "far_memory.h"\n', PLATFORM / "dos"), [])
        self.assertEqual(upward_includes('#include "far_memory.h"\n', PLATFORM / "win32"),
                         ["far_memory.h"])

    def test_the_platform_library_calls_nothing_of_the_core(self):
        core = {name for name, kind in symbols(os.environ["CORE_LIBRARY"], "--defined-only")
                if kind in "TDRBW"}
        wanted = {name for name, kind in symbols(os.environ["PLATFORM_LIBRARY"], "--undefined-only")}
        self.assertGreater(len(core), 20)
        self.assertGreater(len(wanted), 20)
        self.assertEqual(sorted(core & wanted), [])


if __name__ == "__main__":
    unittest.main()
