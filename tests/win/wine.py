"""Runs UPDATER.EXE and QUITNO.EXE under Wine (Debian's wine64, or wine32 for the 32-bit build) on
the end-to-end suite's terminal.

One prefix serves a whole test run: `wine.py make-prefix` makes it afresh (CTest's wine_prefix
fixture), `wine.py stop-server` ends its wineserver afterwards. Linux folders are reached through
Wine's drive Z:, which maps the Linux root.
"""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.append(str(HERE.parent / "linux"))
import harness as h  # noqa: E402

# The loader: wine64 for the 64-bit programs, or (WINE=/usr/lib/wine/wine, with a prefix that
# WINEARCH=win32 made) 32-bit Wine for the 32-bit ones, as a 32-bit Windows runs them.
WINE = os.environ.get("WINE", "/usr/lib/wine/wine64")
WINESERVER = "/usr/lib/wine/wineserver"
# Wine's first start in a prefix, and a start while other tests keep the machine busy.
START_TIMEOUT = 60.0
# Drives that the prefix maps from its start, for tests that point them at folders of their own:
# Wine's mount manager knows only the drives that were there when the session began (a drive
# added later can be opened but is missing from GetLogicalDrives), while the folder behind a
# known drive may change at any time. Q: stays unmapped: the scenario table's drive that is
# not there.
SPARE_DRIVES = "DEFGHIJKLMNOPRST"
# Wine's error messages alone, for runs whose standard error goes to a file of its own: a
# program that Wine failed to start then says why.
ERRORS_ONLY = "-all,err+all"


def prefix():
    path = os.environ.get("WINEPREFIX", "")
    if not path:
        raise RuntimeError("set WINEPREFIX to the test run's prefix (CTest does)")
    return pathlib.Path(path)


def program(name):
    """The path of build/win/NAME.EXE, or of a test tool in build/win/tools/."""
    bin_dir = pathlib.Path(os.environ.get("WIN_BIN", ""))
    path = bin_dir / f"{name}.EXE"
    if not path.is_file():
        path = bin_dir / "tools" / f"{name}.EXE"
    if not path.is_file():
        raise RuntimeError(f"no {path}: set WIN_BIN to the Windows build's directory (CTest does)")
    return path


def win_path(path):
    """A Linux path as Wine's drive Z: shows it."""
    return "Z:" + str(path).replace("/", "\\")


def wine_env(extra=None):
    """A clean environment; Wine keeps what it writes below HOME beside the prefix."""
    values = {"WINEPREFIX": str(prefix()), "WINEDEBUG": "-all"}
    values.update(extra or {})
    return h.base_env(prefix().parent / "home", values)


def wine(*args, cwd, env, timeout=START_TIMEOUT, stdin=subprocess.DEVNULL):
    """Runs a Windows program to its end; (exit code, standard output)."""
    proc = subprocess.run([WINE, *args], cwd=cwd, env=env, stdin=stdin, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, timeout=timeout)
    return proc.returncode, proc.stdout


def cmd(line, cwd, env):
    """One line for Wine's own cmd; (exit code, output)."""
    return wine("cmd", "/c", line, cwd=cwd, env=env)


def batch(name, cwd, env):
    """Runs a batch file through Wine's cmd; (exit code, standard error): where a line could not
    start its program, cmd and Wine say why there. A file rather than a pipe: the services that
    Wine starts beside the first program of a session keep the stream open."""
    with tempfile.TemporaryFile() as errors:
        proc = subprocess.run([WINE, "cmd", "/c", name], cwd=cwd, env=env,
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=errors,
                              timeout=START_TIMEOUT)
        errors.seek(0)
        return proc.returncode, errors.read()


def attrib(*args, cwd, env):
    """Wine's attrib, started by Wine's loader itself rather than by cmd; (exit code, standard
    output, standard error). Wine's attrib always ends with 0; cmd, when it cannot start a
    program, ends with 9009 (49 to a Linux caller) and says why on standard error."""
    proc = subprocess.run([WINE, "attrib", *args], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=START_TIMEOUT)
    return proc.returncode, proc.stdout, proc.stderr


def run_redirected(command, cwd, env, stdin_bytes=b""):
    """A run with standard input, output and error in files, Wine's error messages on: (exit
    code, output, standard error), so that a program that Wine failed to start says why."""
    code, out, errors = h.run_redirected(cwd, dict(env, WINEDEBUG=ERRORS_ONLY), stdin_bytes,
                                         command=command, timeout=START_TIMEOUT, keep_errors=True)
    return code, out, errors.decode("latin-1")


def screen_of(lines):
    """The 25 rows a transcript leaves: rows 1-24 scroll, row 25 stays blank."""
    shown = lines[-24:]
    return shown + [""] * (25 - len(shown))


def short_dos_dir():
    """A fresh folder under /tmp whose path is all 8.3 names, so that DOS rules keep it whole."""
    for _ in range(100):
        path = pathlib.Path(tempfile.mkdtemp(prefix="", dir="/tmp"))
        if "." not in path.name and len(path.name) <= 8:
            return path
        path.rmdir()
    raise RuntimeError("no 8.3 temporary folder")


class Case(h.Case):
    """A fresh folder per test holding DOORS/, run through Wine."""

    def setUp(self):
        self.root = short_dos_dir()
        self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        self.doors = self.root / "DOORS"
        self.doors.mkdir()
        self.dromika = win_path(self.doors) + "\\"

    def env(self, dromika=None, **extra):
        dromika = self.dromika if dromika is None else dromika
        values = {} if dromika is False else {"DROMIKA": dromika}
        values.update(extra)
        return wine_env(values)

    def terminal(self, dromika=None, cwd=None, env=None, name="UPDATER", args=(), command=None,
                 size=(h.ROWS, h.COLS)):
        term = h.Terminal(cwd or self.root, env or self.env(dromika),
                          command=command or [WINE, str(program(name)), *args], size=size)
        self.addCleanup(term.close)
        return term

    def announced(self, term, timeout=START_TIMEOUT):
        term.wait_for(lambda t: t.rows()[0] == h.ANNOUNCEMENT and t.cursor() == (2, 1), timeout)
        time.sleep(0.15)

    def wait_prompt(self, term, count=1, timeout=START_TIMEOUT):
        """Waits for the count-th question with the cursor after it."""
        prompt = h.PROMPT.rstrip()
        term.wait_for(lambda t: sum(row.startswith(prompt) for row in t.rows()) >= count
                      and t.rows()[t.cursor()[0] - 1] == prompt
                      and t.cursor()[1] == len(h.PROMPT) + 1, timeout)

    def echoed(self, term, row, text, timeout=START_TIMEOUT):
        """Waits until a row shows `text` with the cursor shown right after it, the last that
        Wine's console writes for an echo. A Ctrl-C typed on the terminal makes it throw away
        what it holds unread of the console's output, and the console goes on drawing from where
        it believes the terminal's cursor to be: a Ctrl-C goes only once everything was read."""
        term.wait_for(lambda t: t.rows()[row - 1] == text and t.cursor() == (row, len(text) + 1)
                      and not t.screen.cursor.hidden, timeout)

    def redirected(self, stdin_bytes, dromika=None, cwd=None, env=None):
        """UPDATER.EXE with standard input and output redirected to files; (exit code, output,
        standard error)."""
        return run_redirected([WINE, str(program("UPDATER"))], cwd or self.root,
                              env or self.env(dromika), stdin_bytes)

    def attributes(self, path):
        """The letters that Wine's attrib shows for a file: "R", "H", "RH" or ""."""
        code, out, errors = attrib(win_path(path), cwd=self.root, env=self.env(False))
        self.assertEqual(code, 0, errors)
        flags = out.decode("latin-1").split(":", 1)[0][:-1]
        return "".join(sorted(c for c in flags if c in "RHS"))


def make_prefix():
    """A new prefix in the build tree: Wine's first start, and its session ended after it."""
    # Without it Wine now and then fails to start a program (docs/windows.md).
    if not os.path.exists(WINE + "-preloader"):
        raise RuntimeError(f"no {WINE}-preloader: scripts/install-deps installs Wine's preloaders")
    path = prefix()
    env = {"PATH": "/usr/bin:/bin", "HOME": str(path.parent), "WINEPREFIX": str(path),
           "WINEDEBUG": "-all", "WINEARCH": os.environ.get("WINEARCH", "win64")}
    subprocess.run([WINESERVER, "-k"], env=env, stderr=subprocess.DEVNULL)
    shutil.rmtree(path, ignore_errors=True)
    path.parent.mkdir(parents=True, exist_ok=True)
    started = time.monotonic()
    subprocess.run([WINE, "wineboot", "-i"], env=env, check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Ended rather than waited for: what wineboot leaves running (the session's services, the
    # desktop entries' writer) adds nothing that the tests use, and the server would linger 3 s.
    subprocess.run([WINESERVER, "-k"], env=env)
    if not (path / "drive_c").is_dir():
        raise RuntimeError(f"wineboot made no prefix at {path}")
    for letter in SPARE_DRIVES:
        spare_drive(letter).mkdir(parents=True, exist_ok=True)
        point_drive(letter, spare_drive(letter))
    # One server for the whole run, kept until stop-server: by default it quits 3 s after its
    # last client, and a program started as it quits can fail to start at all.
    # Its streams must not be CTest's, or the fixture would last as long as the server.
    subprocess.run([WINESERVER, "-p"], env=env, check=True, timeout=START_TIMEOUT,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    print(f"Wine prefix {path} made in {time.monotonic() - started:.1f} s")


def spare_drive(letter):
    """The empty folder that a spare drive shows while no test uses it."""
    return prefix().parent / "drives" / letter


def point_drive(letter, folder):
    """Points a drive of the prefix at a folder, in one step."""
    link = prefix() / "dosdevices" / (letter.lower() + ":")
    new = link.with_name(link.name + ".new")
    if new.is_symlink():
        new.unlink()
    new.symlink_to(folder)
    os.replace(new, link)


def stop_server():
    env = {"PATH": "/usr/bin:/bin", "WINEPREFIX": str(prefix())}
    subprocess.run([WINESERVER, "-k"], env=env, stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    {"make-prefix": make_prefix, "stop-server": stop_server}[sys.argv[1]]()
