"""The qemu machine's harness itself: its monitor when qemu has gone, and the host's steps, which
must land at the guest's tick that they name however busy the host is."""

import socket
import threading
import time
import unittest
from unittest import mock

import qemu_dos
from dos_engine import DosDrive
from engines import only_on
from errorlevels import record_errorlevel
from floppy import FloppyImage, mount_line
from qemu_dos import Step
from qemu_monitor import Monitor, MonitorError

KERNELS_ONLY = "the harness of the qemu machine, which only the kernels use"


def word_read(reply):
    """The value in the monitor's reply to `xp /1hx ADDRESS`."""
    return int(reply.split()[-1], 16)


@only_on(("freedos", "msdos4"), KERNELS_ONLY)
class MonitorWhenQemuHasGone(unittest.TestCase):
    def test_close_after_a_request_that_qemu_never_read(self):
        # A stand-in for qemu greets, answers qmp_capabilities and goes away; the next request
        # fails as "qemu's monitor went away", and closing must not fail again after it.
        ours, theirs = socket.socketpair()
        self.addCleanup(theirs.close)

        def stand_in():
            theirs.sendall(b'{"QMP": {}}\n')
            theirs.recv(4096)
            theirs.sendall(b'{"return": {}}\n')
            theirs.shutdown(socket.SHUT_RDWR)

        thread = threading.Thread(target=stand_in)
        thread.start()
        monitor = Monitor(ours, "/nonexistent")
        thread.join()
        for _ in range(3):
            with self.assertRaises(MonitorError):
                monitor.execute("query-status")
        monitor.close()

    def test_events_between_replies_are_kept(self):
        ours, theirs = socket.socketpair()
        self.addCleanup(theirs.close)
        theirs.sendall(b'{"QMP": {}}\n{"return": {}}\n')
        monitor = Monitor(ours, "/nonexistent")
        self.addCleanup(monitor.close)
        theirs.sendall(b'{"event": "STOP"}\n{"return": {"running": false}}\n'
                       b'{"event": "RESUME"}\n')
        self.assertEqual(monitor.execute("query-status"), {"running": False})
        self.assertIn(monitor.events, (["STOP"], ["STOP", "RESUME"]))
        # What came with the reply is taken without a read, which select() would not ask for.
        monitor.take_events(readable=False)
        self.assertEqual(monitor.events, ["STOP", "RESUME"])
        theirs.sendall(b'{"event": "GUEST_PANICKED"}\n{"event": "STOP"}\n')
        monitor.take_events(readable=True)
        self.assertEqual(monitor.events, ["STOP", "RESUME", "GUEST_PANICKED", "STOP"])


@only_on(("freedos", "msdos4"), KERNELS_ONLY)
class StepsOnTheGuestsClock(unittest.TestCase):
    def run_steps(self, lines, steps):
        drive = DosDrive()
        self.addCleanup(drive.cleanup)
        drive.install("KEYS")
        drive.run(lines, steps=steps)
        return [word_read(reply) for reply in drive.replies]

    def test_each_step_at_the_tick_it_names(self):
        # The tick count read at each step: the later ones 1, 5 and 18 ticks after the first,
        # to the tick, while the batch waits on the machine's own clock.
        ticks = self.run_steps(
            ["CLS", "ECHO ready", "KEYS \\w40;\\cZ\\r", "COPY CON NUL"],
            [Step("xp /1hx 0x46c", shows="ready"), Step("xp /1hx 0x46c", ticks=1),
             Step("xp /1hx 0x46c", ticks=4), Step("xp /1hx 0x46c", ticks=13)])
        self.assertEqual([(t - ticks[0]) & 0xFFFF for t in ticks], [0, 1, 5, 18])

    def test_a_slow_host_costs_the_guest_no_time(self):
        # The host takes two of its seconds over HOSTDISK's request; the machine stands
        # meanwhile, so the tool has its answer at once on the guest's clock: it gives up after
        # 10 of the guest's seconds, which a guest left running would run through many times.
        # (No bound on the guest's time here: the BIOS's waits for the disk, for the batch and
        # the levels file, count on it as long as the host's disk thread takes.)
        drive = DosDrive()
        self.addCleanup(drive.cleanup)
        FloppyImage(drive, "FLOP.IMG")
        serve = qemu_dos.Machine.disk_request

        def slow_request(machine, monitor, line):
            time.sleep(2)
            return serve(machine, monitor, line)

        with mock.patch.object(qemu_dos.Machine, "disk_request", slow_request):
            drive.run([mount_line("FLOP.IMG"), record_errorlevel("disk")])
        self.assertEqual(drive.errorlevels(), {"disk": 0})
