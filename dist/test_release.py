"""What a release hands out: the DOS and Windows archives for BBS file areas, the installed Linux
programs, how they are linked, their manual pages and the Debian package."""
import filecmp
import gzip
import os
import re
import shlex
import shutil
import subprocess
import tempfile
import unittest
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
# The archive under test holds the programs of DIST_PROGRAMS (.COM, or .EXE for Windows) and the
# texts of DIST_TEXTS (the DOS archive's are this directory's).
SUFFIX = os.environ.get("DIST_SUFFIX", "COM")
PROGRAMS = [f"UPDATER.{SUFFIX}", f"QUITNO.{SUFFIX}"]
MEMBERS = PROGRAMS + ["README.TXT", "FILE_ID.DIZ"]
TEXT_DIR = os.environ.get("DIST_TEXTS", HERE)
# What a sysop's README must name, besides the common part.
README_NEEDS = {"COM": ("386", "DOS 2.10", "DOORWIN.ZIP"),
                "EXE": ("Windows", "DIR /X", "SETX DROMIKA", "DOORINST.ZIP")}
# What it must not name: the Windows programs run under no DOS emulator, nor under NTVDM, which
# 32-bit Windows alone has.
README_REFUSES = {"COM": (), "EXE": ("NTVDM", "vDos")}
# Both archives' QUITNO in one door folder: the first that the shell finds runs, so a README must
# say to keep only its own, and what the other one does there. Checked with the lines joined.
README_ONE_QUITNO = {
    "COM": ("Keep only QUITNO.COM", "QUITNO.EXE", "This program cannot be run in DOS mode."),
    "EXE": ("Keep only QUITNO.EXE", "QUITNO.COM", "PATHEXT", "64-bit Windows", "9009")}
# Every function that the Windows programs may import: each one is in Windows XP's KERNEL32.dll or
# msvcrt.dll. A program that needs another one must first be shown to start on XP.
XP_IMPORTS = {
    "KERNEL32.dll": set("""
        CloseHandle CreateEventA CreateFileA DeleteCriticalSection EnterCriticalSection ExitProcess
        FillConsoleOutputAttribute FillConsoleOutputCharacterA FindClose FindFirstFileA
        FindNextFileA FlushConsoleInputBuffer FreeEnvironmentStringsW FreeLibrary GetCommandLineA
        GetCommandLineW GetConsoleCP GetConsoleCursorInfo GetConsoleMode GetConsoleOutputCP
        GetConsoleScreenBufferInfo GetCurrentDirectoryW GetEnvironmentStringsW GetFileAttributesA
        GetFileType GetFullPathNameW GetLastError GetLogicalDrives GetModuleHandleA GetOEMCP
        GetProcAddress GetShortPathNameW GetStartupInfoA GetStdHandle GetTickCount PeekNamedPipe
        InitializeCriticalSection LeaveCriticalSection LoadLibraryA PeekConsoleInputA
        ReadConsoleInputA ReadFile ScrollConsoleScreenBufferA SetConsoleCP SetConsoleCtrlHandler
        SetConsoleCursorInfo SetConsoleCursorPosition SetConsoleMode SetConsoleOutputCP
        SetConsoleTextAttribute SetEndOfFile SetErrorMode SetEvent SetFileApisToOEM
        SetUnhandledExceptionFilter Sleep TlsGetValue VirtualProtect VirtualQuery
        WaitForMultipleObjects WaitForSingleObject WideCharToMultiByte WriteConsoleA
        WriteConsoleInputA WriteConsoleOutputCharacterA WriteFile""".split()),
    "msvcrt.dll": set("""
        __getmainargs __initenv __p__acmdln __p__commode __p__fmode __set_app_type
        __setusermatherr _amsg_exit _cexit _initterm _iob _onexit abort calloc exit fprintf free
        fwrite malloc memcpy signal strlen strncmp vfprintf""".split()),
}
# A cross build's package: its architecture, and what runs its programs here (qemu-user).
ARCHITECTURE = os.environ.get("DEB_ARCHITECTURE", "amd64")
EMULATOR = shlex.split(os.environ.get("EMULATOR", ""))
# The text files and their limits: (most lines, most characters in a line).
TEXTS = {"README.TXT": (None, 80), "FILE_ID.DIZ": (10, 45)}


def text_lines(name, data):
    """The lines of a DOS text file; fails unless every line ends with CR LF."""
    if not data.endswith(b"\r\n"):
        raise AssertionError(f"{name} does not end with CR LF")
    lines = data[:-2].split(b"\r\n")
    for number, line in enumerate(lines, 1):
        if b"\r" in line or b"\n" in line:
            raise AssertionError(f"{name} line {number}: a CR or LF that is not CR LF")
    return lines


def pe_headers(program_bytes):
    """What objdump -p shows of a Windows program."""
    with tempfile.NamedTemporaryFile(suffix=".EXE") as program:
        program.write(program_bytes)
        program.flush()
        return subprocess.run([os.environ["OBJDUMP"], "-p", program.name], check=True,
                              stdout=subprocess.PIPE, text=True).stdout


def pe_imports(headers):
    """{DLL: the names of the functions imported from it} from objdump -p's import tables."""
    imports = {}
    for table in headers.split("\tDLL Name: ")[1:]:
        dll, rows = table.split("\n", 1)
        imports[dll] = set(re.findall(r"^\t[0-9a-f]+\t\s+\d+\s+(\S+)$", rows, re.M))
    return imports


class ArchiveTest(unittest.TestCase):
    def setUp(self):
        self.path = os.environ["DIST_ARCHIVE"]
        self.archive = zipfile.ZipFile(self.path)
        self.addCleanup(self.archive.close)

    def test_name_is_8_3(self):
        self.assertRegex(os.path.basename(self.path), r"^[A-Z0-9_]{1,8}\.ZIP$")

    def test_holds_the_four_files_and_nothing_else(self):
        self.assertEqual(sorted(self.archive.namelist()), sorted(MEMBERS))
        self.assertIsNone(self.archive.testzip())

    def test_an_old_dos_unzip_can_read_it(self):
        # Stored or deflated, needing no more than version 2.0 of the format, DOS names.
        for info in self.archive.infolist():
            self.assertIn(info.compress_type, (zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED), info)
            self.assertLessEqual(info.extract_version, 20, info.filename)
            self.assertEqual(info.create_system, 0, f"{info.filename}: not made as on DOS")
            self.assertEqual(info.extra, b"", f"{info.filename}: extra fields")

    def test_programs_are_the_built_ones(self):
        programs = os.environ["DIST_PROGRAMS"]
        for name in PROGRAMS:
            with open(os.path.join(programs, name), "rb") as built:
                self.assertEqual(self.archive.read(name), built.read(), name)

    def test_texts_are_the_sources(self):
        for name in TEXTS:
            with open(os.path.join(TEXT_DIR, name), "rb") as source:
                self.assertEqual(self.archive.read(name), source.read(), name)

    def test_texts_are_dos_text_in_their_limits(self):
        for name, (most_lines, most_columns) in TEXTS.items():
            lines = text_lines(name, self.archive.read(name))
            if most_lines is not None:
                self.assertLessEqual(len(lines), most_lines, name)
            for number, line in enumerate(lines, 1):
                where = f"{name} line {number}"
                self.assertLessEqual(len(line), most_columns, where)
                self.assertRegex(line, rb"^[ -~]*$", f"{where}: tab, control or non-ASCII byte")
                self.assertEqual(line, line.rstrip(b" "), f"{where}: trailing blanks")
            self.assertNotEqual(lines[-1], b"", f"{name} ends with an empty line")

    def test_readme_covers_what_a_sysop_needs(self):
        readme = self.archive.read("README.TXT").decode("ascii")
        for needed in ("DROMIKA", "SET DROMIKA=", "QUITNO 62", "RUNGAMES.BAT",
                       "Overwrite This File? (Y/n) :", "Error in input", *README_NEEDS[SUFFIX]):
            self.assertIn(needed, readme)
        for code in ("0", "255"):
            self.assertRegex(readme, rf"\b{code}\b")
        for wrong in README_REFUSES[SUFFIX]:
            self.assertNotIn(wrong, readme)

    def test_readme_says_which_quitno_stays_in_the_door_folder(self):
        readme = " ".join(self.archive.read("README.TXT").decode("ascii").split())
        for needed in README_ONE_QUITNO[SUFFIX]:
            self.assertTrue(needed in readme, needed)


    @unittest.skipUnless(SUFFIX == "EXE", "Windows programs only")
    def test_windows_programs_are_32_bit_console_programs_that_xp_starts(self):
        for name in PROGRAMS:
            headers = pe_headers(self.archive.read(name))
            with self.subTest(name):
                field = lambda pattern: re.search(pattern, headers)[1]  # noqa: E731
                self.assertEqual(field(r"file format (\S+)"), "pei-i386")
                self.assertEqual(field(r"\nMagic\s+(\S+\s+\S+)"), "010b\t(PE32)")
                self.assertEqual(field(r"\nSubsystem\s+(\S+\s+.+)"), "00000003\t(Windows CUI)")
                # XP's loader refuses a program that asks for a later Windows.
                version = tuple(int(re.search(rf"{part}SubsystemVersion\s+(\d+)", headers)[1])
                                for part in ("Major", "Minor"))
                self.assertLessEqual(version, (5, 1))

    @unittest.skipUnless(SUFFIX == "EXE", "Windows programs only")
    def test_windows_programs_import_only_what_windows_xp_has(self):
        for name in PROGRAMS:
            imports = pe_imports(pe_headers(self.archive.read(name)))
            with self.subTest(name):
                self.assertEqual(sorted(imports), ["KERNEL32.dll", "msvcrt.dll"])
                self.assertIn("ExitProcess", imports["KERNEL32.dll"])
                for dll, functions in imports.items():
                    self.assertEqual(functions - XP_IMPORTS[dll], set(), dll)


class TextCheckTest(unittest.TestCase):
    """The checks above must be able to fail."""

    def test_bare_line_ends_are_refused(self):
        for data in (b"one\ntwo\r\n", b"one\r\ntwo", b"one\rtwo\r\n"):
            with self.assertRaises(AssertionError, msg=data):
                text_lines("X", data)
        self.assertEqual(text_lines("X", b"one\r\n\r\ntwo\r\n"), [b"one", b"", b"two"])


class InstallTest(unittest.TestCase):
    def test_install_puts_programs_and_manual_pages_in_place(self):
        build = os.environ["BUILD_DIR"]
        with tempfile.TemporaryDirectory() as prefix:
            subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                           stdout=subprocess.DEVNULL)
            for name in ("updater", "quitno"):
                installed = os.path.join(prefix, "bin", name)
                self.assertTrue(os.access(installed, os.X_OK), installed)
                # The program as built, stripped of its symbols and debug information.
                stripped = os.path.join(prefix, f"{name}.stripped")
                subprocess.run(["strip", "-o", stripped, os.path.join(build, name)], check=True)
                self.assertTrue(filecmp.cmp(installed, stripped, shallow=False), installed)
                sections = subprocess.run(["readelf", "-S", "-W", installed], check=True,
                                          capture_output=True, text=True).stdout
                self.assertNotIn(".symtab", sections)
                self.assertNotIn(".debug_info", sections)
                page = os.path.join(prefix, "share", "man", "man1", f"{name}.1")
                self.assertTrue(filecmp.cmp(page, os.path.join(ROOT, "docs", f"{name}.1"),
                                            shallow=False), page)
            # The installed program runs from where it was put.
            result = subprocess.run([os.path.join(prefix, "bin", "quitno"), "62"])
            self.assertEqual(result.returncode, 62)


class PackageTest(unittest.TestCase):
    """`cpack -G DEB`: the Debian package of the Linux programs and their manual pages."""

    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.TemporaryDirectory()
        build = os.environ["BUILD_DIR"]
        subprocess.run(["cpack", "-G", "DEB", "-B", cls.out.name,
                        "--config", os.path.join(build, "CPackConfig.cmake")],
                       check=True, stdout=subprocess.DEVNULL, cwd=build)
        packages = [name for name in os.listdir(cls.out.name) if name.endswith(".deb")]
        assert len(packages) == 1, packages
        cls.deb = os.path.join(cls.out.name, packages[0])

    @classmethod
    def tearDownClass(cls):
        cls.out.cleanup()

    def dpkg_deb(self, *args):
        return subprocess.run(["dpkg-deb", *args, self.deb], check=True, stdout=subprocess.PIPE,
                              text=True).stdout

    def shared_files(self):
        """The DOS and Windows programs and archives that the build made, for /usr/share."""
        return [path for path in os.environ.get("SHARED_FILES", "").split(",") if path]

    def test_contents(self):
        listing = self.dpkg_deb("-c")
        files = sorted(line.split()[-1] for line in listing.splitlines()
                       if not line.startswith("d"))
        shared = [f"./usr/share/door-installer/{os.path.basename(p)}" for p in self.shared_files()]
        self.assertEqual(files, sorted([
            "./usr/bin/quitno", "./usr/bin/updater",
            "./usr/share/doc/door-installer/changelog.gz",
            "./usr/share/doc/door-installer/copyright",
            "./usr/share/man/man1/quitno.1.gz", "./usr/share/man/man1/updater.1.gz",
        ] + shared))
        for line in listing.splitlines():
            mode, owner = line.split()[:2]
            self.assertEqual(owner, "root/root", line)
            self.assertIn(mode, ("drwxr-xr-x", "-rwxr-xr-x", "-rw-r--r--"), line)
            if "/usr/share/" in line:
                self.assertNotEqual(mode, "-rwxr-xr-x", line)

    def test_control_fields(self):
        fields = self.dpkg_deb("-f")
        self.assertRegex(fields, r"(?m)^Package: door-installer$")
        self.assertRegex(fields, rf"(?m)^Architecture: {ARCHITECTURE}$")
        self.assertRegex(fields, r"(?m)^Section: misc$")
        depends = re.search(r"(?m)^Depends: (.*)$", fields)
        names = set() if depends is None else {p.split()[0] for p in depends.group(1).split(", ")}
        # The libraries the two binaries name themselves, as dpkg-shlibdeps reads them.
        linked = "".join(
            subprocess.run(["readelf", "-d", os.path.join(os.environ["BUILD_DIR"], name)],
                           check=True, stdout=subprocess.PIPE, text=True).stdout
            for name in ("updater", "quitno"))
        for library, package in (("libc.so.6", "libc6"), ("libstdc++.so.6", "libstdc++6"),
                                 ("libgcc_s.so.1", "libgcc-s1")):
            self.assertEqual(package in names, library in linked, package)
        # libc's bound is the newest glibc version the binaries need, so that an older system
        # that runs them can install them.
        needs = "".join(
            subprocess.run(["readelf", "-V", "-W", os.path.join(os.environ["BUILD_DIR"], name)],
                           check=True, stdout=subprocess.PIPE, text=True).stdout
            for name in ("updater", "quitno"))
        newest = max(tuple(map(int, v.split("."))) for v in re.findall(r"GLIBC_([0-9.]+)", needs))
        self.assertIn(f"libc6 (>= {'.'.join(map(str, newest))})", depends.group(1).split(", "))
        self.assertRegex(self.dpkg_deb("-I"), r"Description: writes the door scripts")

    def test_programs_run_from_the_package(self):
        with tempfile.TemporaryDirectory() as root:
            subprocess.run(["dpkg-deb", "-x", self.deb, root], check=True)
            result = subprocess.run([*EMULATOR, os.path.join(root, "usr", "bin", "quitno"), "62"])
            self.assertEqual(result.returncode, 62)
            for name in ("updater", "quitno"):
                sections = subprocess.run(["readelf", "-S", "-W",
                                           os.path.join(root, "usr", "bin", name)],
                                          check=True, capture_output=True, text=True).stdout
                self.assertNotIn(".symtab", sections, f"{name} is not stripped")
                self.assertNotIn(".debug_info", sections, f"{name} is not stripped")
            pages = os.path.join(root, "usr", "share", "man", "man1")
            for name in ("updater", "quitno"):
                with gzip.open(os.path.join(pages, f"{name}.1.gz")) as page:
                    with open(os.path.join(ROOT, "docs", f"{name}.1"), "rb") as source:
                        self.assertEqual(page.read(), source.read(), name)
            for built in self.shared_files():
                packaged = os.path.join(root, "usr", "share", "door-installer",
                                        os.path.basename(built))
                self.assertTrue(filecmp.cmp(packaged, built, shallow=False), packaged)

    def test_lintian_finds_no_error_or_warning(self):
        self.assertIsNotNone(shutil.which("lintian"), "lintian is not installed: scripts/install-deps")
        result = subprocess.run(["lintian", "--tag-display-limit", "0", self.deb],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        problems = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
        self.assertEqual(problems, [], result.stdout)
        self.assertNotIn("overridden", result.stdout)


class LinkageTest(unittest.TestCase):
    """The Linux programs are position-independent and need libc alone at run time."""

    def readelf(self, option, name):
        return subprocess.run(["readelf", option, "-W", os.path.join(os.environ["BUILD_DIR"], name)],
                              check=True, capture_output=True, text=True).stdout

    def test_only_libc_is_needed(self):
        for name in ("updater", "quitno"):
            needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.*)\]", self.readelf("-d", name))
            self.assertEqual(needed, ["libc.so.6"], name)

    def test_the_loader_maps_libc_and_nothing_else(self):
        for name in ("updater", "quitno"):
            path = os.path.join(os.environ["BUILD_DIR"], name)
            # ldd's own way, which a foreign loader under qemu-user understands too.
            command = ([*EMULATOR, "-E", "LD_TRACE_LOADED_OBJECTS=1", path] if EMULATOR
                       else ["ldd", path])
            ldd = subprocess.run(command, check=True, capture_output=True, text=True).stdout
            loaded = {os.path.basename(line.split()[0]) for line in ldd.splitlines()}
            loader = re.search(r"program interpreter: (.*)\]", self.readelf("-l", name)).group(1)
            self.assertEqual(loaded - {"linux-vdso.so.1"}, {"libc.so.6", os.path.basename(loader)},
                             f"{name}: {ldd}")

    def test_position_independent_with_an_interpreter(self):
        for name in ("updater", "quitno"):
            self.assertRegex(self.readelf("-h", name), r"Type:\s+DYN", name)
            self.assertIn("Requesting program interpreter", self.readelf("-l", name), name)


class ManPageTest(unittest.TestCase):
    def render(self, name):
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C")
        result = subprocess.run(["man", "--warnings", "-l", os.path.join(ROOT, "docs", name)],
                                env=env, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "", f"{name}: warnings")
        # Without overstrikes, hyphenation at line ends and line breaks.
        page = re.sub(".\b", "", result.stdout)
        return " ".join(re.sub(r"(\w)-\n\s*", r"\1", page).split())

    def test_updater_page_names_what_the_program_shows(self):
        page = self.render("updater.1")
        for needed in ("NAME", "SYNOPSIS", "ENVIRONMENT", "EXIT STATUS", "DROMIKA",
                       "DOSDRIVE_C", "UPDATER_STRING_SPACE", "Overwrite This File? (Y/n) :",
                       "Creating RUNGAMES.BAT and required Upload Batch Files.",
                       "Redo from start", "Hit any key to return to system", "*Break*",
                       "quitno(1)"):
            self.assertIn(needed, page)

    def test_quitno_page_names_what_the_program_shows(self):
        page = self.render("quitno.1")
        for needed in ("NAME", "SYNOPSIS", "EXIT STATUS", "Error in input", "modulo 256",
                       "updater(1)"):
            self.assertIn(needed, page)


if __name__ == "__main__":
    unittest.main()
