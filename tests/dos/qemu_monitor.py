"""qemu's machine monitor (QMP) as the FreeDOS harness uses it: human monitor commands
(sendkey, xp, change, eject), the text screen, the BIOS clock.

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
    def __init__(self, connection, scratch_path):
        self.connection = connection
        self.stream = connection.makefile("rw", encoding="utf-8", newline="\n")
        self.scratch_path = scratch_path
        self.read_reply()  # the greeting
        self.execute("qmp_capabilities")

    def close(self):
        self.stream.close()
        self.connection.close()

    def read_reply(self):
        """The next message that is not an event; events (RTC_CHANGE, ...) say nothing here."""
        while True:
            try:
                line = self.stream.readline()
            except OSError as error:
                raise MonitorError("qemu's monitor went away: %s" % error)
            if not line:
                raise MonitorError("qemu closed its monitor")
            message = json.loads(line)
            if "event" not in message:
                return message

    def execute(self, command, **arguments):
        request = {"execute": command}
        if arguments:
            request["arguments"] = arguments
        try:
            self.stream.write(json.dumps(request) + "\n")
            self.stream.flush()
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
