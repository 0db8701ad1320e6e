"""Boots of DOSBox-X (WebAssembly under Node.js, run by dosbox_x_run.js) and the tally of those
in which the engine trapped: a trap fails its boot at once, printed with the boot's number, and is
never booted again; the process (one test module) says at its end how many boots it made and how
many trapped."""

import atexit
import os
import re
import sys
import threading

from dos_programs import HERE

NODE = os.environ.get("NODE", "node")
RUNNER = os.path.join(HERE, "dosbox_x_run.js")
# Node's own WebAssembly compilers (Liftoff first, TurboFan for hot code). Compiling the whole
# engine with TurboFan before it started (--no-liftoff --no-wasm-lazy-compilation, some 4 s a
# boot) made it trap less only while its glue yielded by the host's clock (dosbox_x_run.js).
NODE_FLAGS = []
# dosbox_x_run.js's exit status for a trap of the engine.
TRAP_STATUS = 3


class BootTally:
    """The boots of this process and those that trapped; boots may run in threads."""

    def __init__(self):
        self.lock = threading.Lock()
        self.boots = 0
        self.traps = []

    def boot(self):
        with self.lock:
            self.boots += 1
            return self.boots

    def trapped(self, boot, trap):
        with self.lock:
            self.traps.append("boot %d: %s" % (boot, trap))

    def report(self):
        if self.boots:
            print("DOSBox-X boots: %d, of which trapped: %d%s"
                  % (self.boots, len(self.traps), "".join("\n  " + t for t in self.traps)),
                  file=sys.stderr)


BOOTS = BootTally()
atexit.register(BOOTS.report)


def boot_command(drive, batch, cpu=None, node_options=()):
    """The command that boots the engine on `drive` for `batch`; `node_options` go to Node."""
    return [NODE, *NODE_FLAGS, *node_options, RUNNER, drive.path, batch] + ([cpu] if cpu else [])


def run(drive, batch, timeout, cpu, error):
    """Boots the engine on `drive` (a DosDrive) for `batch`; a trap, or any other failure of the
    run, raises `error`."""
    boot = BOOTS.boot()
    status = drive.timed_run(boot_command(drive, batch, cpu), os.environ, timeout)
    if status == TRAP_STATUS:
        found = re.search(r"RuntimeError: [\w ]+", drive.log)
        trap = found.group(0) if found else "RuntimeError"
        BOOTS.trapped(boot, trap)
        raise error("DOSBox-X trapped in boot %d (%s); it said:\n%s" % (boot, trap, drive.log))
    if status != 0:
        raise error("the DOSBox-X run failed (exit status %d):\n%s" % (status, drive.log))
