"""Runs batch files under a DOS engine, headless, on a temporary directory that is drive C:.

Four engines, chosen by DOS_ENGINE: `dosbox` (the default) is Debian's DOSBox 0.74, which
mounts the directory; `dosbox-x` is DOSBox-X compiled to WebAssembly (npm package `emulators`,
installed into node_modules/ here), run by dosbox_x_run.js under Node.js, which copies the drive
in and back out; `freedos` and `msdos4` (KERNELS) are the FreeDOS kernel and shell and MS-DOS
4.00's, booted by qemu (qemu_dos.py), with C: a hard-disk image made from the directory and
copied back after the run. Tests that cannot hold on an engine skip there with only_on() or
skip_on() and the reason (engines.py).

A test fills a DosDrive with programs and files, runs a list of batch lines (they become
RUN.BAT, which ends with EXIT, or on the kernels with the tool that stops the machine), and reads
back what the run left: files, errorlevels recorded with record_errorlevel() (errorlevels.py),
screens dumped with dump_screen(). On the kernels a run can also take steps from the host
(qemu_dos.Step): keys through the real keyboard controller and reads of memory through qemu's
monitor.

An engine's own exit status says nothing about the batch, so everything a test checks is a file
in the drive. A trap of DOSBox-X (a WebAssembly RuntimeError) fails its boot at once, printed
with the boot's number, and a module says at its end how many boots it made and how many trapped
(dosbox_x.py). A test's assertions are never repeated. Set DOS_KEEP=1 to keep the drive
directories of a run (and FreeDOS's disk images) for a look afterwards.

The tools (built from tools/ into build/dos/tools/, each described at the top of its source):
KEYS types keys ahead or later from the timer, SCRDUMP dumps the screen, STANDIN stands in for
an outside program (log and scripted exit codes), VECTORS lists interrupt vectors, WAITKEY
reports what a pause would see, EATMEM leaves the next program little memory, DIVZERO divides
by zero under the divide-error takeover, ARENA damages a memory block header while a program
resizes its block, IDLE counts idle calls, BRKSET sets BREAK, VIDMODE sets a text mode of another
size, SCR86 dumps the screen on an 8086, APPSTATE notes the state of a resident APPEND, HOLDFILE
holds a file open or locked while a program runs;
POWEROFF, HOSTDISK and DOSVER serve the qemu machine.
"""

import concurrent.futures
import os
import shutil
import signal
import subprocess
import tempfile
import time

import dosbox_x
import qemu_dos
from dos_programs import DOS_BIN, program_path
from dos_screen import Screen
from engines import ENGINE, KERNELS
from errorlevels import LEVEL_BATCH, LEVELS_FILE, harness_batches, level_batch

DOSBOX = os.environ.get("DOSBOX", "dosbox")
# Built beside the DOS programs' tree: DOSBox 0.74 without the splash screen that it shows for
# 0.6 s of the host's time before every boot (dosbox_no_splash.cpp).
NO_SPLASH = os.path.join(DOS_BIN, "..", "dosbox_no_splash.so")
CONFIG = """\
[sdl]
output=surface
[cpu]
cycles=auto
[mixer]
nosound=true
[speaker]
pcspeaker=false
"""

# The batch's last line: the DOSBox engines end with it, the kernels' qemu machine stops.
END_OF_BATCH = {"dosbox": "EXIT", "dosbox-x": "EXIT", "freedos": qemu_dos.END_OF_BATCH,
                "msdos4": qemu_dos.END_OF_BATCH}

# Why a resident EATMEM cannot leave the next program little memory on MS-DOS 4.00.
SHELL_RELOADS = ("COMMAND.COM 4.00 reloads its transient part after each program, and with the "
                 "memory that a resident EATMEM holds it cannot (\"Memory allocation error\", "
                 "\"Cannot load COMMAND, system halted\")")


def stuff_keys(keys):
    """A batch line that types `keys` ahead for the next program (syntax in tools/keys.cpp)."""
    return "KEYS " + keys


# The start of what UPDATER shows just before each of its pauses.
ANNOUNCED = "Creating RUNGAMES"
REPORTED = "DROMIKA directory"


def pause_tap(shows=ANNOUNCED):
    """KEYS's keys that end the next program's pause with a Shift tap, for the runs that do not
    time the pause itself (the pause tests do): once the screen shows `shows`, and once more
    two ticks later, in case the first came between the text and the pause's start. A tap
    after the pause is no key to a question."""
    return "\\v%s;\\S\\w2;\\S" % shows


# For output that goes to a file, where the screen shows nothing: a tap every four ticks for
# a second and a half after KEYS, which covers a program's start on every engine; a pause that
# starts later runs its course.
TIMED_TAPS = "\\w3;\\S" * 7


def ending_pause(keys="", shows=ANNOUNCED):
    """The KEYS line for a run that types `keys` ahead and whose pause a Shift tap ends once the
    screen shows `shows` (None: output to a file, so the taps are timed)."""
    return stuff_keys(keys + (TIMED_TAPS if shows is None else pause_tap(shows)))


def dump_screen(name):
    """A batch line that copies the text screen and the cursor to the file `name`."""
    return "SCRDUMP " + name


def boot_pool_size():
    """How many boots run side by side: DOS_BOOTS, or a quarter of the processors this process
    may use (at least one), since the test command runs four tests at a time and each boot
    keeps a processor busy."""
    if os.environ.get("DOS_BOOTS"):
        return max(1, int(os.environ["DOS_BOOTS"]))
    return max(1, len(os.sched_getaffinity(0)) // 4)


def boots(run, arguments):
    """run(*a) for each tuple a of `arguments`, up to boot_pool_size() at a time (each call
    boots an engine of its own); their results in the order of `arguments`. A failing boot
    raises once the others have ended."""
    with concurrent.futures.ThreadPoolExecutor(boot_pool_size()) as pool:
        futures = [pool.submit(run, *a) for a in arguments]
        return [future.result() for future in futures]


class EngineError(AssertionError):
    pass


class DosDrive:
    """A temporary host directory that is a run's C: (the current drive): DOSBox mounts it,
    DOSBox-X and the qemu machine copy it in and back out."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="dos-c-")
        self.home = tempfile.mkdtemp(prefix="dos-home-")
        self.log = ""
        self.seconds = None
        self.replies = []

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.cleanup()

    def cleanup(self):
        if os.environ.get("DOS_KEEP"):
            print("kept the DOS drive", self.path)
            return
        shutil.rmtree(self.path, ignore_errors=True)
        shutil.rmtree(self.home, ignore_errors=True)

    def host_path(self, name):
        """The host path of the DOS name `name` ("SUB\\FILE.TXT"), found case-insensitively
        as DOSBox does; a new name is given in upper case."""
        path = self.path
        for part in name.replace("\\", "/").split("/"):
            entries = {e.upper(): e for e in os.listdir(path)} if os.path.isdir(path) else {}
            path = os.path.join(path, entries.get(part.upper(), part.upper()))
        return path

    def write(self, name, data):
        """Creates or replaces a file; `data` is bytes, or text written as Latin-1."""
        if isinstance(data, str):
            data = data.encode("latin-1")
        path = self.host_path(name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)

    def write_batch(self, name, lines):
        self.write(name, "".join(line + "\r\n" for line in lines))

    def mkdir(self, name):
        os.makedirs(self.host_path(name), exist_ok=True)

    def install(self, program, as_name=None):
        """Copies a built program or tool into the drive, under its own or another name."""
        target = self.host_path((as_name or program).upper() + ".COM")
        shutil.copyfile(program_path(program), target)

    def exists(self, name):
        return os.path.exists(self.host_path(name))

    def read(self, name):
        with open(self.host_path(name), "rb") as f:
            return f.read()

    def names(self):
        return sorted(os.listdir(self.path))

    def screen(self, name):
        return Screen(self.read(name))

    def errorlevels(self):
        """The errorlevels that record_errorlevel() lines left, as {tag: level}."""
        if not self.exists(LEVELS_FILE):
            raise EngineError("no errorlevel was recorded; %s said:\n%s" % (ENGINE, self.log))
        levels = {}
        for line in self.read(LEVELS_FILE).decode("latin-1").splitlines():
            tag, level = line.split()
            if tag in levels:
                raise EngineError("errorlevel of %s recorded twice" % tag)
            levels[tag] = int(level)
        return levels

    def run(self, lines, timeout=60, batch="RUN.BAT", steps=(), cpu=None, disks=()):
        """Runs `lines` as the batch file `batch` (with ECHO OFF before and EXIT after) and
        waits for the engine to finish it; a run that outlasts `timeout` seconds is killed and
        fails. `seconds` is then the wall time of the run (of its last boot on DOSBox-X).
        `steps` (the kernels only) are what the host does meanwhile; their replies land in
        `replies`. `cpu` (DOSBox-X only, the one engine that emulates processors older than a
        386) is the `cputype` of its [cpu] section, such as "8086" or "286". `disks` (the kernels
        only) are further hard disks, D:, E:, ... (qemu_dos.HardDisk)."""
        self.write_batch(LEVEL_BATCH, level_batch())
        self.write_batch(batch, ["@ECHO OFF"] + list(lines) + [END_OF_BATCH[ENGINE]])
        if steps and ENGINE not in KERNELS:
            raise ValueError("only the qemu machine takes steps from the host")
        if disks and ENGINE not in KERNELS:
            raise ValueError("only the qemu machine is given further drives")
        if cpu and ENGINE != "dosbox-x":
            raise ValueError("only DOSBox-X is given a processor type")
        if ENGINE in KERNELS:
            return self.run_qemu(batch, timeout, steps, disks)
        if ENGINE == "dosbox-x":
            return self.run_dosbox_x(batch, timeout, cpu)
        config = os.path.join(self.home, "dosbox.conf")
        with open(config, "w") as f:
            f.write(CONFIG)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=self.home)
        if os.path.exists(NO_SPLASH):
            env["LD_PRELOAD"] = os.path.abspath(NO_SPLASH)
        env.pop("DISPLAY", None)
        command = [DOSBOX, "-conf", config, "-noconsole",
                   "-c", 'mount c "%s"' % self.path, "-c", "c:", "-c", batch]
        self.timed_run(command, env, timeout)
        return self.log

    def run_qemu(self, batch, timeout, steps, disks=()):
        self.replies = []
        machine = qemu_dos.run(ENGINE, self.path, batch, timeout, steps, self.host_path,
                              self.replies, disks, harness_batches())
        self.log, self.seconds = machine.log, machine.seconds
        return self.log

    def run_dosbox_x(self, batch, timeout, cpu):
        dosbox_x.run(self, batch, timeout, cpu, EngineError)
        return self.log

    def timed_run(self, command, env, timeout):
        """Runs an engine's command to its end; its exit status, its output in `log`."""
        started = time.monotonic()
        process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                   start_new_session=True)
        try:
            output, _ = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            output, _ = process.communicate()
            self.log = output.decode("latin-1", "replace")
            raise EngineError("%s did not finish within %d s; it said:\n%s"
                              % (ENGINE, timeout, self.log))
        self.seconds = time.monotonic() - started
        self.log = output.decode("utf-8" if ENGINE == "dosbox-x" else "latin-1", "replace")
        return process.returncode
