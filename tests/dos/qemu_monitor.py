"""qemu's machine monitor (QMP) as the kernels' harness uses it: human monitor commands
(sendkey, xp, change, eject), the text screen, the BIOS clock, the events that say the
machine stopped, and cont.

qemu connects to a socket that the harness listens on before it starts qemu, so there is no
moment at which either side waits for the other to appear, and no socket outlives its run."""

import json
import re
import socket

from dos_screen import Screen

VIDEO_MEMORY = 0xB8000
# BIOS data area: the cursor of page 0 (column, row) and the timer tick count.
CURSOR = 0x450
# The BIOS's columns and rows less one of the text screen.
COLUMNS = 0x44A
LAST_ROW = 0x484
TICKS = 0x46C


class MonitorError(AssertionError):
    pass


class Monitor:
    """Requests go out whole by sendall, so nothing waits in a buffer to be flushed when qemu
    has gone; replies and events come through a line buffer of its own, which select() on the
    connection then tells the truth about."""

    def __init__(self, connection, scratch_path):
        self.connection = connection
        self.received = b""
        self.events = []
        self.scratch_path = scratch_path
        self.read_reply()  # the greeting
        self.execute("qmp_capabilities")

    def close(self):
        self.connection.close()

    def fileno(self):
        return self.connection.fileno()

    def receive(self):
        try:
            data = self.connection.recv(65536)
        except OSError as error:
            raise MonitorError("qemu's monitor went away: %s" % error)
        if not data:
            raise MonitorError("qemu closed its monitor")
        self.received += data

    def next_line(self):
        line, self.received = self.received.split(b"\n", 1)
        return json.loads(line)

    def read_reply(self):
        """The next message that is not an event; the events on the way are kept in
        `events` (RTC_CHANGE, STOP, ...)."""
        while True:
            while b"\n" not in self.received:
                self.receive()
            message = self.next_line()
            if "event" not in message:
                return message
            self.events.append(message["event"])

    def take_events(self, readable):
        """The events that qemu sent while no request was out, after one read of the
        connection when select() found it `readable`; they land in `events`."""
        if readable:
            self.receive()
        while b"\n" in self.received:
            self.events.append(self.next_line()["event"])

    def execute(self, command, **arguments):
        request = {"execute": command}
        if arguments:
            request["arguments"] = arguments
        try:
            self.connection.sendall((json.dumps(request) + "\n").encode("utf-8"))
        except OSError as error:
            raise MonitorError("qemu's monitor went away: %s" % error)
        reply = self.read_reply()
        if "error" in reply:
            raise MonitorError("%s: %s" % (command, reply["error"].get("desc", reply)))
        return reply.get("return")

    def human(self, command_line):
        """A command of qemu's human monitor ("sendkey ctrl-pause", "xp /1bx 0x471"); its
        text. A reply that is an error message raises."""
        text = self.execute("human-monitor-command", **{"command-line": command_line})
        if re.match(r"(Error|Could not|Device '.*' not found)", text or ""):
            raise MonitorError("%s: %s" % (command_line, text.strip()))
        return text

    def change_disk(self, drive, path, read_only):
        """Puts the image at `path` into the removable `drive`, write-protected or not."""
        self.execute("blockdev-change-medium", device=drive, filename=path, format="raw",
                     **{"read-only-mode": "read-only" if read_only else "read-write"})

    def eject(self, drive):
        self.execute("eject", device=drive, force=True)

    def memory(self, address, size):
        """`size` bytes of guest memory from physical `address`."""
        self.execute("pmemsave", val=address, size=size, filename=self.scratch_path)
        with open(self.scratch_path, "rb") as f:
            return f.read()

    def screen(self):
        """The text screen, the cursor and the size as SCRDUMP would have dumped them."""
        bios = self.memory(COLUMNS, LAST_ROW + 1 - COLUMNS)
        columns, last_row = bios[0], bios[LAST_ROW - COLUMNS]
        cursor = bios[CURSOR - COLUMNS:CURSOR - COLUMNS + 2]
        rows = last_row + 1 if last_row else 25
        return Screen(self.memory(VIDEO_MEMORY, columns * rows * 2)
                      + bytes([cursor[1], cursor[0], columns, rows]))

    def ticks(self):
        low, high = self.memory(TICKS, 2)
        return low | high << 8


def listening_socket(path):
    """A Unix socket at the fresh `path` for qemu to connect to."""
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(1)
    return server
