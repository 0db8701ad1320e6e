"""Boots of DOSBox-X (WebAssembly under Node.js, run by dosbox_x_run.js) and the tally of those
in which the engine trapped: each trap is printed with its boot's number and the boot is booted
again from the same files, counted again; a second trapped boot in one process (one test
module) fails, and the process says at its end how many boots it made and how many trapped."""

import atexit
import os
import re
import sys
import threading

from dos_programs import HERE

NODE = os.environ.get("NODE", "node")
RUNNER = os.path.join(HERE, "dosbox_x_run.js")
# The engine compiled whole by TurboFan before it starts: with Node's Liftoff code, or with
# TurboFan compiling each function when first called, the engine traps now and then (at once,
# for the latter), and far more often on busy processors. It costs about 4 s a boot.
NODE_FLAGS = ["--no-liftoff", "--no-wasm-lazy-compilation"]
# dosbox_x_run.js's exit status for a trap of the engine, and the trapped boots a module may have.
TRAP_STATUS = 3
TRAPS_ALLOWED = 1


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
            return len(self.traps)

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
    """Boots the engine on `drive` (a DosDrive) for `batch` until a boot does not trap; the
    module's second trap raises `error`."""
    command = boot_command(drive, batch, cpu)
    while True:
        boot = BOOTS.boot()
        status = drive.timed_run(command, os.environ, timeout)
        if status != TRAP_STATUS:
            break
        found = re.search(r"RuntimeError: [\w ]+", drive.log)
        trap = found.group(0) if found else "RuntimeError"
        traps = BOOTS.trapped(boot, trap)
        if traps > TRAPS_ALLOWED:
            raise error("DOSBox-X trapped in boot %d (%s), trap %d of this module; it said:\n%s"
                        % (boot, trap, traps, drive.log))
        print("DOSBox-X trapped in boot %d (%s), trap %d of this module; booting it again from "
              "the same files" % (boot, trap, traps), file=sys.stderr)
    if status != 0:
        raise error("the DOSBox-X run failed (exit status %d):\n%s" % (status, drive.log))
