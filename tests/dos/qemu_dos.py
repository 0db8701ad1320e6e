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
controller, as `sendkey ctrl-pause`, and memory reads such as `xp /1bx 0x471`, each once the
screen shows a text.
"""

import gzip
import os
import select
import shutil
import subprocess
import tempfile
import time

import hard_disk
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
    (at once when None) and `ticks` more timer ticks have passed on the machine's clock, it gives
    qemu's human monitor `command`; the reply lands in the drive's `replies`. A `command` of
    bytes goes to COM1 instead, as a remote line would send them (its reply is empty)."""

    def __init__(self, command, shows=None, ticks=0):
        self.command = command
        self.shows = shows
        self.ticks = ticks

    def __repr__(self):
        return "Step(%r, shows=%r, ticks=%d)" % (self.command, self.shows, self.ticks)


def autoexec_lines(batch):
    return ["@ECHO OFF", "PATH A:\\", "C:", "CALL " + batch, "POWEROFF 1"]


def make_boot_floppy(work, kernel, batch, batches):
    """A: for `kernel`, with the harness's tools and `batches` ({name: lines}) beside them."""
    path = os.path.join(work, "A.IMG")
    with gzip.open(BOOT_FLOPPIES[kernel]) as packed, open(path, "wb") as floppy:
        shutil.copyfileobj(packed, floppy)
    files = [program_path(name) for name in HARNESS_TOOLS]
    for name, lines in dict(batches, **{"AUTOEXEC.BAT": autoexec_lines(batch)}).items():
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
            extra = ["-drive", drive_option(self.drives_path(), "if=none", "id=d"),
                     "-device", "virtio-blk-pci,drive=d,iothread=disk"]
        return [QEMU, "-accel", "tcg", "-m", "16", "-display", "none", "-no-reboot",
                "-nic", "none", "-parallel", "none", "-boot", "a",
                "-drive", drive_option(boot_floppy, "if=floppy", "index=0"),
                "-drive", "if=floppy,index=1,id=" + FLOPPY_B, "-global", "isa-fdc.fdtypeB=144",
                "-object", "iothread,id=disk", "-drive", drive_option(disk, "if=none", "id=c"),
                "-device", "virtio-blk-pci,drive=c,iothread=disk"] + extra + [
                "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04",
                "-serial", "unix:" + self.socket_path("com1.sock"),
                "-serial", "unix:" + self.socket_path("com2.sock"),
                "-qmp", "unix:" + self.socket_path("qmp.sock")]

    def drives_path(self):
        return os.path.join(self.work, "D.IMG")

    def run(self, batch, timeout, steps):
        """Boots, runs the batch to its end (or kills qemu after `timeout` seconds) and copies
        C: back; raises unless the batch reached its end."""
        boot_floppy = make_boot_floppy(self.work, self.kernel, batch, self.batches)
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
        """Serves the machine's requests and the steps until qemu ends."""
        monitor = Monitor(accept(servers[0], process), os.path.join(self.work, "memory.bin"))
        channel = accept(servers[1], process)
        self.com1 = accept(servers[2], process)
        request = b""
        next_look = time.monotonic() + QUESTION_SECONDS
        try:
            while process.poll() is None:
                if time.monotonic() > deadline:
                    raise MachineError("the batch did not end in time; the screen:\n"
                                       + screen_text(monitor))
                if time.monotonic() > next_look:
                    check_dos_questions(monitor, steps)
                    next_look = time.monotonic() + QUESTION_SECONDS
                if select.select([channel], [], [], POLL_SECONDS)[0]:
                    data = channel.recv(256)
                    if not data:
                        ended(process)
                        break
                    request += data
                    while b"\r" in request:
                        line, request = request.split(b"\r", 1)
                        channel.sendall(self.disk_request(monitor, line.decode("latin-1")))
                if steps:
                    self.try_step(monitor, steps)
        except MonitorError:
            # qemu closes its monitor as it ends; anything else is an error.
            if not ended(process):
                raise
        finally:
            monitor.close()
            channel.close()
            self.com1.close()
        if steps:
            raise MachineError("the run ended before this step could be taken: %r" % steps[0])

    def try_step(self, monitor, steps):
        step = steps[0]
        if not hasattr(step, "mark"):
            if step.shows is not None and not monitor.screen().shows(step.shows):
                return
            step.mark = monitor.ticks()
        if (monitor.ticks() - step.mark) & 0xFFFF < step.ticks:
            return
        if isinstance(step.command, bytes):
            self.com1.sendall(step.command)
            self.replies.append("")
        else:
            self.replies.append(monitor.human(step.command))
        steps.pop(0)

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


def ended(process):
    try:
        process.wait(timeout=10)
        return True
    except subprocess.TimeoutExpired:
        return False


def accept(server, process):
    """qemu's connection to a listening socket; it connects while it starts."""
    while not select.select([server], [], [], 0.1)[0]:
        if process.poll() is not None:
            raise MachineError("qemu ended before it connected (status %d)" % process.returncode)
    connection, _ = server.accept()
    return connection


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
