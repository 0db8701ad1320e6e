"""The core calls the platforms and never the other way: no platform file includes a header of the
core, the DOS runtime below the DOS platform includes only its own, and no platform's objects (the
host's library, the DOS and the Windows programs' objects) name a symbol that the core defines.
Within each side too the files call each other one way: no circle of calls between the objects of
any program."""
import glob
import os
import pathlib
import re
import subprocess
import unittest

UPDATER = pathlib.Path(__file__).resolve().parents[2] / "updater"
PLATFORM = UPDATER / "platform"
# Helpers that more than one side shares, beside the interface headers at the top of platform/.
SHARED = PLATFORM / "shared"
# The runtime of the DOS programs, below the DOS platform.
DOS_RUNTIME = UPDATER.parent / "dos_runtime"
# Helpers of the unit tests, which the tests of either side may include.
TEST_HELPERS = UPDATER.parent / "tests" / "unit"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def inside(path, folder):
    """Whether `path` resolves to a file in `folder` or below it."""
    path = path.resolve()
    return path.is_file() and path.is_relative_to(folder.resolve())


def interface_or_shared(name):
    """Whether the include `name` ("platform/x.h") is an interface header, at the top of
    platform/, or a shared helper; a header of a platform's own folder is neither."""
    path = UPDATER / name
    if not name.startswith("platform/") or not inside(path, PLATFORM):
        return False
    return path.resolve().parent == PLATFORM.resolve() or inside(path, SHARED)


def upward_includes(text, folder):
    """The quoted includes of `text`, a file in `folder`, that name neither an interface header
    nor a shared helper, nor a header of that folder, nor (in the DOS platform's) one of the DOS
    runtime, nor a helper of the unit tests. A name that climbs out of where it is looked up
    ("../x.h") counts as upward even where the file it reaches would pass."""
    found = []
    for name in INCLUDE.findall(text):
        if ".." in pathlib.PurePosixPath(name).parts:
            found.append(name)
        elif interface_or_shared(name):
            continue
        elif inside(folder / name, folder):
            continue
        elif folder.name == "dos" and inside(DOS_RUNTIME / name, DOS_RUNTIME):
            continue
        elif inside(TEST_HELPERS / name, TEST_HELPERS):
            continue
        else:
            found.append(name)
    return found


def symbols(files, *options):
    """(name, type) of the symbols of the libraries or objects `files`, names mangled so that
    none holds a blank."""
    out = subprocess.run(["nm", "--format=posix", *options, *files], check=True,
                         capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 2 and not line.endswith(":"):
            names.add((fields[0], fields[1]))
    return names


def crossing(core_files, platform_files):
    """The symbols that the platform's files need and the core's define."""
    core = {name for name, kind in symbols(core_files, "--defined-only") if kind in "TDRBW"}
    wanted = {name for name, kind in symbols(platform_files, "--undefined-only")}
    return core, wanted, sorted(core & wanted)


def calls_between(files):
    """{object: the other objects whose symbols it names} over the objects `files` (archives
    count member by member). A symbol defined in more than one object (an inline function of a
    header) belongs to none of them."""
    out = subprocess.run(["nm", "--format=posix", *files], check=True, capture_output=True,
                         text=True).stdout
    # Objects are named from the folder that holds them all, so that a circle reads short.
    common = os.path.commonpath([os.path.abspath(f) for f in files]) if len(files) > 1 else ""
    defined, named, current = {}, {}, None
    for line in out.splitlines():
        if line.endswith(":"):
            current = line[:-1]
            if common and os.path.abspath(current).startswith(common + os.sep):
                current = os.path.abspath(current)[len(common) + 1:]
            defined.setdefault(current, set())
            named.setdefault(current, set())
            continue
        fields = line.split()
        if current is None or len(fields) < 2:
            continue
        if fields[1] in "TDRBWV":
            defined[current].add(fields[0])
        elif fields[1] == "U":
            named[current].add(fields[0])
    owners = {}
    for member, names in defined.items():
        for name in names:
            owners.setdefault(name, set()).add(member)
    return {member: {next(iter(owners[n])) for n in names if len(owners.get(n, ())) == 1}
            - {member} for member, names in named.items()}


def circles(calls):
    """The groups of two or more objects of `calls` that reach each other through calls, each
    sorted (the strongly connected components, by Tarjan's walk)."""
    order, lowest, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        order[node] = lowest[node] = len(order)
        stack.append(node)
        on_stack.add(node)
        for other in sorted(calls.get(node, ())):
            if other not in order:
                visit(other)
                lowest[node] = min(lowest[node], lowest[other])
            elif other in on_stack:
                lowest[node] = min(lowest[node], order[other])
        if lowest[node] == order[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for node in sorted(calls):
        if node not in order:
            visit(node)
    return sorted(found)


def program_objects(build_tree):
    """The objects of each UPDATER program that the other platforms' builds made under
    `build_tree` ({build: (core objects, platform objects)}): the core's are those of sources in
    updater/ outside its platform/ folder."""
    programs = {}
    for folder in sorted(glob.glob(os.path.join(build_tree, "*-build", "CMakeFiles", "UPDATER.dir"))):
        objects = glob.glob(os.path.join(folder, "**", "*.obj"), recursive=True)
        core = [o for o in objects if "/updater/" in o and "/platform/" not in o]
        platform = [o for o in objects if o not in core]
        programs[folder.split(os.sep)[-3]] = (core, platform)
    return programs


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
                '#include "fatal_report.h"\n#include "text.h"\n#include "platform/nothing.h"\n'
                '#include "../../fatal_report.h"\n#include "../posix/terminal.h"\n'
                '#include "platform/../fatal_report.h"\n#include "./terminal.h"\n')
        self.assertEqual(upward_includes(text, PLATFORM / "posix"),
                         ["fatal_report.h", "text.h", "platform/nothing.h", "../../fatal_report.h",
                          "../posix/terminal.h", "platform/../fatal_report.h"])
        self.assertEqual(upward_includes('#include "far_memory.h"\n', PLATFORM / "dos"), [])
        self.assertEqual(upward_includes('#include "far_memory.h"\n', PLATFORM / "win32"),
                         ["far_memory.h"])
        self.assertEqual(upward_includes('#include "../updater/text.h"\n', PLATFORM / "dos"),
                         ["../updater/text.h"])
        # A platform's header is no interface, even named from the top of platform/.
        text = ('#include "platform/shared/dos_spelling.h"\n#include "platform/console.h"\n'
                '#include "platform/posix/terminal.h"\n#include "platform/dos_spelling.h"\n')
        self.assertEqual(upward_includes(text, PLATFORM / "win32"),
                         ["platform/posix/terminal.h", "platform/dos_spelling.h"])

    def test_the_core_names_no_header_of_a_platform(self):
        sources = sorted(p for p in UPDATER.iterdir() if p.suffix in (".h", ".cpp"))
        self.assertGreater(len(sources), 20)
        for source in sources:
            with self.subTest(source=source.name):
                names = [n for n in INCLUDE.findall(source.read_text()) if n.startswith("platform/")]
                self.assertEqual([n for n in names if not interface_or_shared(n)], [])

    def test_the_top_of_platform_holds_only_the_interface(self):
        # Each header there is one that the core includes; the helpers are in shared/.
        core = "".join(p.read_text() for p in UPDATER.iterdir() if p.suffix in (".h", ".cpp"))
        headers = sorted(p.name for p in PLATFORM.iterdir() if p.is_file())
        self.assertGreater(len(headers), 3)
        self.assertEqual([h for h in headers if '"platform/%s"' % h not in core], [])

    def test_the_platform_library_calls_nothing_of_the_core(self):
        core, wanted, crossed = crossing([os.environ["CORE_LIBRARY"]],
                                         [os.environ["PLATFORM_LIBRARY"]])
        self.assertGreater(len(core), 20)
        self.assertGreater(len(wanted), 20)
        self.assertEqual(crossed, [])

    def test_the_other_platforms_objects_call_nothing_of_the_core(self):
        programs = program_objects(os.environ["BUILD_TREE"])
        expected = os.environ.get("OTHER_BUILDS", "").split()
        self.assertEqual(sorted(b for b in programs if b in expected), sorted(expected))
        for build, (core_objects, platform_objects) in programs.items():
            with self.subTest(build=build):
                self.assertGreater(len(core_objects), 10)
                self.assertGreater(len(platform_objects), 3)
                core, wanted, crossed = crossing(core_objects, platform_objects)
                self.assertGreater(len(core), 20)
                self.assertGreater(len(wanted), 10)
                self.assertEqual(crossed, [])


    def test_a_circle_is_found_however_long(self):
        self.assertEqual(circles({"a": {"b"}, "b": {"a"}}), [["a", "b"]])
        self.assertEqual(circles({"a": {"b"}, "b": {"c"}, "c": {"a", "d"}, "d": set()}),
                         [["a", "b", "c"]])
        self.assertEqual(circles({"a": {"b", "c"}, "b": {"c"}, "c": set()}), [])
        self.assertEqual(circles({"a": {"b"}, "b": {"a"}, "c": {"d"}, "d": {"c"}}),
                         [["a", "b"], ["c", "d"]])

    def test_no_circle_between_the_host_programs_files(self):
        calls = calls_between([os.environ["CORE_LIBRARY"], os.environ["PLATFORM_LIBRARY"]])
        self.assertGreater(len(calls), 20)
        self.assertGreater(sum(len(c) for c in calls.values()), 50)
        self.assertEqual(circles(calls), [])

    def test_no_circle_between_the_other_platforms_files(self):
        folders = glob.glob(os.path.join(os.environ["BUILD_TREE"], "*-build", "CMakeFiles", "*.dir"))
        programs = [f for f in folders if os.path.basename(f) in ("UPDATER.dir", "QUITNO.dir")]
        builds = {f.split(os.sep)[-3] for f in programs}
        expected = os.environ.get("OTHER_BUILDS", "").split()
        self.assertEqual(sorted(b for b in builds if b in expected), sorted(expected))
        for folder in sorted(programs):
            with self.subTest(program=os.path.relpath(folder, os.environ["BUILD_TREE"])):
                objects = glob.glob(os.path.join(folder, "**", "*.obj"), recursive=True)
                self.assertGreater(len(objects), 2)
                self.assertEqual(circles(calls_between(objects)), [])


if __name__ == "__main__":
    unittest.main()
