"""Counts how often Wine fails to start a program: QUITNO.EXE started COUNT times from cmd
batches under the prefix's one wineserver, several batches side by side, each start checked
for its exit code. No test: a measurement, run by hand with the Wine tests' settings.

    WINEPREFIX=... WIN_BIN=build/win python3 tests/win/start_loop.py 40000 [BATCHES]

Prints the starts, the failures by exit code and the lines of Wine's error messages that came
with them, and the rate of starts per second.
"""

import collections
import re
import shutil
import subprocess
import sys
import time

import wine

EXIT = 7


def write_batch(folder, count):
    """COUNT starts, each failure a line of FAIL.TXT: its number and the errorlevel it left."""
    lines = ["@ECHO OFF"]
    for number in range(count):
        lines.append("QUITNO.EXE %d" % EXIT)
        lines.append('IF NOT "%%ERRORLEVEL%%"=="%d" ECHO %d %%ERRORLEVEL%% >> FAIL.TXT'
                     % (EXIT, number))
    (folder / "LOOP.BAT").write_bytes("".join(l + "\r\n" for l in lines).encode())


def start_batch(folder, env):
    errors = open(folder / "errors.txt", "wb")
    return subprocess.Popen([wine.WINE, "cmd", "/c", "LOOP.BAT"], cwd=folder, env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=errors)


def failures(folder):
    path = folder / "FAIL.TXT"
    if not path.exists():
        return []
    return [line.split()[1] for line in path.read_text().splitlines() if line.strip()]


def wine_messages(folder):
    """Wine's error lines, less those of the session's services that come with any start."""
    lines = (folder / "errors.txt").read_bytes().decode("latin-1").splitlines()
    # Less the number of the thread that said it, so that like messages count together.
    lines = [re.sub("^[0-9a-f]{4}:", "", line) for line in lines]
    return [line for line in lines if line.startswith("err:")
            and "winediag" not in line and "systray" not in line]


def main():
    count = int(sys.argv[1])
    batches = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    env = wine.wine_env({"WINEDEBUG": wine.ERRORS_ONLY})
    folders = []
    for _ in range(batches):
        folder = wine.short_dos_dir()
        shutil.copy(wine.program("QUITNO"), folder / "QUITNO.EXE")
        write_batch(folder, count // batches)
        folders.append(folder)
    started = time.monotonic()
    procs = [start_batch(folder, env) for folder in folders]
    for proc in procs:
        proc.wait()
    seconds = time.monotonic() - started
    codes = collections.Counter()
    messages = collections.Counter()
    for folder in folders:
        codes.update(failures(folder))
        messages.update(wine_messages(folder))
        shutil.rmtree(folder, ignore_errors=True)
    starts = batches * (count // batches)
    print(f"{starts} starts in {seconds:.0f} s ({starts / seconds:.0f} a second), "
          f"{sum(codes.values())} failed")
    for code, number in sorted(codes.items()):
        print(f"  errorlevel {code}: {number}")
    for line, number in messages.most_common():
        print(f"  {number} x {line}")


if __name__ == "__main__":
    main()
