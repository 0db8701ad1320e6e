"""The qemu machine of the DOS tests, which boots either kernel: FreeDOS (kernel build 2040,
FreeCOM 0.82 pl 3) from the boot floppy in freedos/, or MS-DOS 4.00 (IO.SYS, MSDOS.SYS and
COMMAND.COM built from Microsoft's published source) from the one in msdos4/ (each NOTICE.txt
says what the floppy holds), by Debian's qemu-system-i386 in software emulation (with KVM the
boot stalls) and without a display.

One run is one boot of a machine with three drives:
- A: a copy of the boot floppy, its AUTOEXEC.BAT replaced by one that puts A:\\ on the PATH,
  goes to C: and CALLs the test's batch; the harness's own tools (POWEROFF, HOSTDISK, DOSVER)
  and batches (on MS-DOS 4.00 the helpers that read errorlevels by IF ERRORLEVEL) are there
  too, so that C: holds only what the test put there;
- C: a hard-disk image made from the test's folder (hard_disk.py); after the run its files
  replace the folder's. It is a virtio disk, which the BIOS (SeaBIOS) serves through int 13h as
  it would an IDE disk. On an IDE disk, with the host's processors busy, one boot in six or so
  stalled in the kernel's disk set-up until the BIOS's 32-second timeout: the BIOS polls the
  disk's status port, and each poll takes the lock that qemu's main loop needs to finish the
  read. A virtio request is finished in an I/O thread of its own, and no stall was seen in
  200 boots so loaded;
- D:, E:, ... when the run asks for them (HardDisk): logical drives in the extended partition
  of one more virtio disk, each made from a folder of its own and copied back into it, with the
  attributes read-only, hidden and system set from the HardDisk and read back into it; the
  kernels letter them after C:, in order, up to Z: (EXTRA_DRIVES);
- B: an empty 1.44 MB floppy drive. A HOSTDISK line (floppy.mount_line) asks the host, through
  COM2, to put an image file of the test's folder into it, write-protected or not, or to take it
  out; qemu then reads and writes that file itself, so it is not copied back from C:.

The batch ends with POWEROFF 0 where the DOSBox engines have EXIT, and AUTOEXEC.BAT's POWEROFF 1
follows the CALL: qemu's exit status tells a batch that reached its end from one that DOS left
early. A run can also take steps from the host (Step): keys through the real keyboard
controller, as `sendkey ctrl-pause`, memory reads such as `xp /1bx 0x471` and bytes on COM1,
each once the screen shows a text and some ticks later.

The guest's clock counts the instructions it executes (qemu's -icount, CLOCK_SHIFT), so a busy
host slows the guest down but moves nothing inside it. Nothing the guest is to notice is timed
by the host either: KEYS, made resident from AUTOEXEC.BAT, watches the screen and counts the
ticks for the steps and at each step's tick stops the machine through qemu's panic device
(-action panic=pause); the host takes the step while the machine stands and lets it go on.
A sendkey step's keys KEYS types itself, through the keyboard controller, since qemu takes no
keys into a stopped machine. HOSTDISK stops the machine the same way after each request.
"""

import fcntl
import gzip
import os
import select
import shutil
import struct
import subprocess
import tempfile
import termios
import time

import hard_disk
import key_codes
from dos_programs import HERE, program_path
from mtools import mtools
from qemu_monitor import Monitor, MonitorError, listening_socket

# The kernels that the machine boots, each from its own floppy (each folder's NOTICE.txt says what
# it holds): FreeDOS 2040 with FreeCOM, and MS-DOS 4.00 with its COMMAND.COM.
BOOT_FLOPPIES = {"freedos": os.path.join(HERE, "freedos", "fd144.img.gz"),
                 "msdos4": os.path.join(HERE, "msdos4", "msdos4.img.gz")}
QEMU = os.environ.get("QEMU", "qemu-system-i386")
END_OF_BATCH = "POWEROFF 0"
# The tools on A:, for the harness's own batch lines.
HARNESS_TOOLS = ("POWEROFF", "HOSTDISK", "DOSVER")
# qemu's exit status for POWEROFF 0 and POWEROFF 1 (isa-debug-exit gives 2*value+1).
FINISHED, LEFT_EARLY = 1, 3
FLOPPY_B = "floppyb"
POLL_SECONDS = 0.02
# DOS's own questions, which wait for a key that no batch line gives: a Ctrl-Break that reached
# DOS, and a critical error that DOS's handler took. A run that shows one fails at once, unless
# a step waits for it; the screen is looked at this often for them.
DOS_QUESTIONS = ("Terminate batch file", "(A)bort, ", "Terminate batch job", "Abort, Retry")
QUESTION_SECONDS = 0.25
# The letters for further drives: D: to Z:.
EXTRA_DRIVES = 23
# The guest's clock counts instructions, 2**CLOCK_SHIFT ns each: about 1.95 million a second,
# what the slowest 386 the programs are for executes (docs/testing.md). It runs as fast as the
# host can execute the guest (sleep=off), so the host's load can neither bunch its ticks nor
# stretch its waits; everything timed is timed on it.
CLOCK_SHIFT = 9
# How long a sendkey step holds its keys down: two ticks, as sendkey's 100 ms.
HOLD_TICKS = 2
# The steps' key list for KEYS (tools/keys.cpp), on A:.
STEPS_FILE = "STEPS.KEY"
# The hard disks' writes go to the host's page cache and are never flushed to its disk. SeaBIOS
# takes no write cache from the virtio disk, so qemu otherwise flushed after every write, and the
# BIOS polled (on the guest's clock, keeping a processor busy) until the host's disk had it: a
# 4 KB file cost about 0.5 s of the host's time while other runs wrote too. The images live for
# one run and are read back from the same page cache.
HARD_DISK_CACHE = "cache=unsafe"


class MachineError(AssertionError):
    pass


class HardDisk:
    """A further hard disk of a run, made from the host folder `folder`, with `attributes`
    ({DOS name: letters of R, H, S}) set on its files; after the run the folder holds the disk's
    files and `attributes` those that the disk's files have."""

    def __init__(self, folder, attributes=None):
        self.folder = folder
        self.attributes = dict(attributes or {})


class Step:
    """Something the host does during a run, in the order given: once the screen shows `shows`
    (at once when None) and `ticks` more timer ticks have passed on the machine's clock, to the
    tick, it gives qemu's human monitor `command`; the reply lands in the drive's `replies`. A
    `command` of bytes goes to COM1 instead, as a remote line would send them, and `sendkey
    KEYS` (key_codes.py names the keys) is typed at that tick by KEYS; the reply of either is
    empty; its keys are held two ticks, and the next step waits until they are up. The screen
    is looked at once a tick, and a step's text may not hold ; or \\."""

    def __init__(self, command, shows=None, ticks=0):
        self.command = command
        self.shows = shows
        self.ticks = ticks

    def __repr__(self):
        return "Step(%r, shows=%r, ticks=%d)" % (self.command, self.shows, self.ticks)


def autoexec_lines(batch, steps):
    keys = ["A:\\KEYS @A:\\" + STEPS_FILE] if steps else []
    return ["@ECHO OFF", "PATH A:\\"] + keys + ["C:", "CALL " + batch, "POWEROFF 1"]


def typed_keys(step):
    """The keys of a `sendkey` step, or None for a step of another kind."""
    if not isinstance(step.command, str) or not step.command.startswith("sendkey "):
        return None
    words = step.command.split()
    if len(words) != 2:
        raise MachineError("a sendkey step takes the keys alone: %r" % step.command)
    return words[1]


def steps_key_list(steps):
    """KEYS's list that stops the machine (\\H) at each step's moment: when the screen shows
    its text and its ticks have come. The keys of a sendkey step KEYS types itself, there and
    then, through the keyboard controller: qemu takes no keys while the machine stands."""
    parts = []
    for step in steps:
        if step.shows is not None:
            if ";" in step.shows or "\\" in step.shows:
                raise MachineError("KEYS cannot wait for a text with ; or \\: %r" % step.shows)
            parts.append("\\v%s;" % step.shows)
        if step.ticks:
            parts.append("\\T%d;" % step.ticks)
        if typed_keys(step) is not None:
            down, up = key_codes.scan_codes(typed_keys(step))
            parts.extend("\\K%02X" % byte for byte in down)
            parts.append("\\H\\T%d;" % HOLD_TICKS)
            parts.extend("\\K%02X" % byte for byte in up)
        else:
            parts.append("\\H")
    return "".join(parts)


def make_boot_floppy(work, kernel, batch, batches, steps):
    """A: for `kernel`, with the harness's tools and `batches` ({name: lines}) beside them, and
    KEYS with the list that stops the machine for each of `steps`."""
    path = os.path.join(work, "A.IMG")
    with gzip.open(BOOT_FLOPPIES[kernel]) as packed, open(path, "wb") as floppy:
        shutil.copyfileobj(packed, floppy)
    files = [program_path(name) for name in HARNESS_TOOLS + (("KEYS",) if steps else ())]
    texts = dict(batches, **{"AUTOEXEC.BAT": autoexec_lines(batch, steps)})
    if steps:
        key_list = steps_key_list(steps)
        if len(key_list) > 255:
            raise MachineError("the steps' key list is longer than KEYS reads: " + key_list)
        texts[STEPS_FILE] = [key_list]
    for name, lines in texts.items():
        files.append(os.path.join(work, name))
        with open(files[-1], "wb") as f:
            f.write("".join(line + "\r\n" for line in lines).encode("ascii"))
    mtools("mcopy", path, "-o", *files, "::/")
    return path


def drive_option(path, *options):
    if "," in path:
        raise MachineError("qemu cannot take a drive path with a comma: " + path)
    return ",".join(["file=" + path, "format=raw"] + list(options))


class Machine:
    """One boot of the machine with `kernel` on the work directory `work`, with C: made from
    `folder` (`host_path` finds a DOS name there); the steps' replies go to the list `replies`."""

    def __init__(self, work, kernel, folder, host_path, replies, disks=(), batches=None):
        if len(disks) > EXTRA_DRIVES:
            raise MachineError("%d drives beside C:; there are only %d letters"
                               % (len(disks), EXTRA_DRIVES))
        self.work = work
        self.kernel = kernel
        self.batches = batches or {}
        self.folder = folder
        self.disks = list(disks)
        self.host_path = host_path
        self.inserted = set()
        self.replies = replies
        self.log = ""
        self.seconds = None
        self.status = None

    def socket_path(self, name):
        return os.path.join(self.work, name)

    def command(self, boot_floppy, disk):
        extra = []
        if self.disks:
            extra = ["-drive",
                     drive_option(self.drives_path(), "if=none", "id=d", HARD_DISK_CACHE),
                     "-device", "virtio-blk-pci,drive=d,iothread=disk"]
        return [QEMU, "-accel", "tcg", "-icount", "shift=%d,sleep=off" % CLOCK_SHIFT,
                "-m", "16", "-display", "none", "-no-reboot",
                "-nic", "none", "-parallel", "none", "-boot", "a",
                "-drive", drive_option(boot_floppy, "if=floppy", "index=0"),
                "-drive", "if=floppy,index=1,id=" + FLOPPY_B, "-global", "isa-fdc.fdtypeB=144",
                "-object", "iothread,id=disk", "-drive",
                drive_option(disk, "if=none", "id=c", HARD_DISK_CACHE),
                "-device", "virtio-blk-pci,drive=c,iothread=disk"] + extra + [
                "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04",
                "-device", "pvpanic", "-action", "panic=pause",
                "-serial", "unix:" + self.socket_path("com1.sock"),
                "-serial", "unix:" + self.socket_path("com2.sock"),
                "-qmp", "unix:" + self.socket_path("qmp.sock")]

    def drives_path(self):
        return os.path.join(self.work, "D.IMG")

    def run(self, batch, timeout, steps):
        """Boots, runs the batch to its end (or kills qemu after `timeout` seconds) and copies
        C: back; raises unless the batch reached its end."""
        boot_floppy = make_boot_floppy(self.work, self.kernel, batch, self.batches, steps)
        disk = os.path.join(self.work, "C.IMG")
        c_drive = hard_disk.make_disk(disk, self.folder)
        drives = hard_disk.make_drives(self.drives_path(), self.disks) if self.disks else []
        servers = [listening_socket(self.socket_path(name))
                   for name in ("qmp.sock", "com2.sock", "com1.sock")]
        log_path = os.path.join(self.work, "qemu.log")
        started = time.monotonic()
        with open(log_path, "wb") as log:
            process = subprocess.Popen(self.command(boot_floppy, disk), stdin=subprocess.DEVNULL,
                                       stdout=log, stderr=subprocess.STDOUT)
        try:
            self.attend(process, servers, list(steps), started + timeout)
        finally:
            if process.poll() is None:
                process.kill()
            self.status = process.wait()
            self.seconds = time.monotonic() - started
            for server in servers:
                server.close()
            with open(log_path, "rb") as f:
                self.log = f.read().decode("latin-1", "replace")
            hard_disk.copy_back(c_drive, self.folder, keep=self.inserted)
            for image, extra in zip(drives, self.disks):
                hard_disk.copy_back(image, extra.folder)
                extra.attributes = hard_disk.attributes(image)
        self.check_status()

    def check_status(self):
        if self.status == LEFT_EARLY:
            raise MachineError("DOS left the batch before its end")
        if self.status != FINISHED:
            raise MachineError("qemu ended with status %d:\n%s" % (self.status, self.log))

    def attend(self, process, servers, steps, deadline):
        """Serves the machine until qemu ends: each stop that KEYS makes for a step or
        HOSTDISK for its request is served while the machine stands, so that the host's speed
        moves nothing on the guest's clock; the screen is looked at for DOS's own questions
        between them."""
        monitor = Monitor(accept(servers[0], process, deadline),
                          os.path.join(self.work, "memory.bin"))
        channel = accept(servers[1], process, deadline)
        self.com1 = accept(servers[2], process, deadline)
        self.request = b""
        self.deadline = deadline
        next_look = time.monotonic() + QUESTION_SECONDS
        try:
            while process.poll() is None:
                if time.monotonic() > deadline:
                    raise MachineError("the batch did not end in time; the screen:\n"
                                       + screen_text(monitor))
                if time.monotonic() > next_look:
                    check_dos_questions(monitor, steps)
                    next_look = time.monotonic() + QUESTION_SECONDS
                readable = select.select([monitor, channel], [], [], POLL_SECONDS)[0]
                if channel in readable and not self.take_request_bytes(channel):
                    ended(process, deadline)
                    break
                monitor.take_events(monitor in readable)
                if "STOP" in monitor.events:
                    monitor.events.clear()
                    self.serve_stop(monitor, channel, steps)
        except MonitorError:
            # qemu closes its monitor as it ends; anything else is an error.
            if not ended(process, deadline):
                raise
        finally:
            monitor.close()
            channel.close()
            self.com1.close()
        if steps:
            raise MachineError("the run ended before this step could be taken: %r" % steps[0])

    def take_request_bytes(self, channel):
        """What came from HOSTDISK on COM2, kept until its stop; false once qemu closed it."""
        data = channel.recv(256)
        self.request += data
        return bool(data)

    def serve_stop(self, monitor, channel, steps):
        """A stop of the machine: HOSTDISK's request when its whole line has come (it stops the
        machine just after the line, with interrupts off), else the next step; then the
        machine goes on. The bytes that qemu wrote before it stopped are all there to read."""
        while select.select([channel], [], [], 0)[0] and self.take_request_bytes(channel):
            pass
        if b"\r" in self.request:
            line, self.request = self.request.split(b"\r", 1)
            send_to_port(channel, self.disk_request(monitor, line.decode("latin-1")), self.deadline)
        elif steps:
            self.take_step(monitor, steps.pop(0))
        else:
            raise MachineError("the machine stopped with neither a step nor a request to serve")
        monitor.execute("cont")

    def take_step(self, monitor, step):
        if typed_keys(step) is not None:
            self.replies.append("")  # what sendkey answers; KEYS has typed the keys
        elif isinstance(step.command, bytes):
            send_to_port(self.com1, step.command, self.deadline)
            self.replies.append("")
        else:
            self.replies.append(monitor.human(step.command))

    def disk_request(self, monitor, line):
        """HOSTDISK's request "B" or "B NAME [RO]"; the answer byte."""
        words = line.split()
        if not words or words[0].upper().rstrip(":") != "B" or len(words) > 3:
            return b"1"
        if len(words) == 1:
            monitor.eject(FLOPPY_B)
            return b"0"
        path = self.host_path(words[1])
        if not os.path.isfile(path):
            return b"1"
        monitor.change_disk(FLOPPY_B, path, len(words) == 3 and words[2].upper() == "RO")
        self.inserted.add(os.path.basename(path).upper())
        return b"0"


def ended(process, deadline):
    """Whether qemu ends by the run's deadline (it closes its sockets as it goes)."""
    try:
        process.wait(timeout=max(0.0, deadline - time.monotonic()))
        return True
    except subprocess.TimeoutExpired:
        return False


def accept(server, process, deadline):
    """qemu's connection to a listening socket; it connects while it starts."""
    while not select.select([server], [], [], 0.1)[0]:
        if process.poll() is not None:
            raise MachineError("qemu ended before it connected (status %d)" % process.returncode)
        if time.monotonic() > deadline:
            raise MachineError("qemu did not connect to %s in time" % server.getsockname())
    connection, _ = server.accept()
    return connection


def send_to_port(connection, data, deadline):
    """Sends `data` to a serial port of the stopped machine and waits until qemu has taken the
    first byte into the port, so that it is there when the machine goes on; the port takes
    each further byte once the guest has read the one before."""
    connection.sendall(data[:1])
    while unread(connection):
        if time.monotonic() > deadline:
            raise MachineError("qemu did not take a byte into the stopped machine's port")
        time.sleep(0.001)
    connection.sendall(data[1:])


def unread(connection):
    """How much of what was sent on the Unix socket `connection` its peer has not read yet
    (in the kernel's own accounting: 0 when it has read everything)."""
    return struct.unpack("i", fcntl.ioctl(connection.fileno(), termios.TIOCOUTQ, b"\0" * 4))[0]


def check_dos_questions(monitor, steps):
    awaited = steps[0].shows if steps else None
    screen = monitor.screen()
    for question in DOS_QUESTIONS:
        row = screen.find(question)
        if row is not None and not (awaited and awaited in screen.row(row)):
            raise MachineError("DOS asks a question of its own; the screen:\n"
                               + "\n".join(screen.rows()).rstrip())


def screen_text(monitor):
    try:
        return "\n".join(monitor.screen().rows()).rstrip()
    except MonitorError as error:
        return "(unreadable: %s)" % error


def run(kernel, folder, batch, timeout, steps, host_path, replies, disks=(), batches=None):
    """One run of `batch` in C:'s root on a machine that boots `kernel`, whose C: holds `folder`,
    D:, E:, ... the HardDisks `disks`, and A: the harness's `batches` too; the Machine."""
    work = tempfile.mkdtemp(prefix=kernel + "-")
    machine = Machine(work, kernel, folder, host_path, replies, disks, batches)
    try:
        machine.run(batch, timeout, steps)
    finally:
        if os.environ.get("DOS_KEEP"):
            print("kept the %s machine's files in" % kernel, work)
        else:
            shutil.rmtree(work, ignore_errors=True)
    return machine
