"""UPDATER.COM under DOSBox writes the eight door scripts byte for byte into the directory that
DROMIKA names, silently when none exists yet, and ends with errorlevel 0."""

import os
import unittest

from dos_engine import DosDrive, dump_screen, ending_pause
from errorlevels import record_errorlevel

ANNOUNCEMENT = "Creating RUNGAMES.BAT and required Upload Batch Files."
SCRIPT_NAMES = ["RUNGAMES.BAT", "EXTR1.BAT", "EXTRF.BAT", "EXTRG.BAT", "EXTRH.BAT", "EXTRX.BAT",
                "EXTRY.BAT", "EXTRZ.BAT"]
CRLF = b"\r\n"

UPLOADS = [
    (b"REM Xmodem 1K Receive", b"DSZ portx %6,%5 ha both estimate 0 %2 rx -k %3"),
    (b"REM Xmodem1K-G Receive", b"DSZ portx %6,%5 ha both estimate 0 %2 rx -k -g %3"),
    (b"REM Y-modem G", b"DSZ portx %6,%5 ha both estimate 0 %2 rb -k -g %3"),
    (b"REM HSLINK", b"HSLINK -PI%5 -PB$%6 -E%2 -NU %3"),
    (b"REM Xmodem Receive", b"DSZ portx %6,%5 ha both estimate 0 %2 rx %3"),
    (b"REM Ymodem Receive", b"DSZ portx %6,%5 ha both estimate 0 %2 rb -k %3"),
    (b"REM Zmodem Receive", b"DSZ portx %6,%5 ha both estimate 0 %2 rz -m -r %3"),
]
PARAMETERS = b"REM Passed Parameters: %1=PORT %2=USERBAUD %3=FILELIST %4=NODE %5=IRQ %6=BASE"


def rungames_bytes(game_directory):
    """RUNGAMES.BAT for a game directory (bytes), composed here line by line on its own."""
    d = game_directory
    lines = [b"@ECHO OFF", b"", b"IF EXIST " + d + b"MINSLEFT.%1 DEL " + d + b"MINSLEFT.%1", b"",
             b":START", b"", b"DORVAN NODE=%1", b"",
             b"IF ERRORLEVEL 99 GOTO BYE", b"IF ERRORLEVEL 8 GOTO END",
             b"IF ERRORLEVEL 5 GOTO TIRKA", b"IF ERRORLEVEL 4 GOTO MUFE",
             b"IF ERRORLEVEL 3 GOTO CRAPS", b"IF ERRORLEVEL 2 GOTO BLACKJACK",
             b"IF ERRORLEVEL 1 GOTO GASTU", b"", b"GOTO END", b""]
    for label, program in ((b"TIRKA", b"TIRKA"), (b"MUFE", b"MUFE"), (b"CRAPS", b"ZANTIRO"),
                           (b"BLACKJACK", b"PELMO"), (b"GASTU", b"GASTU")):
        lines += [b":" + label, program + b" NODE=%1 FAST", b"GOTO START", b""]
    lines += [b":BYE", b"REM Set this error level to 62 for GAP BBS or 1 for Wildcat",
              b"REM to prevent 'LOST CARRIER' from showing up in the Caller Log...",
              b"QUITNO 62", b"", b":END"]
    assert len(lines) == 44
    return CRLF.join(lines) + CRLF


def script_bytes(game_directory):
    """{file name: file_bytes} of the eight scripts, in table order."""
    scripts = {"RUNGAMES.BAT": rungames_bytes(game_directory)}
    for name, (line2, line4) in zip(SCRIPT_NAMES[1:], UPLOADS):
        scripts[name] = CRLF.join([b"@ECHO OFF", line2, PARAMETERS, line4]) + CRLF
    return scripts


def new_drive(test):
    drive = DosDrive()
    test.addCleanup(drive.cleanup)
    for program in ("UPDATER", "KEYS", "SCRDUMP", "VECTORS"):
        drive.install(program)
    return drive


def files_in(drive, directory):
    """{DOS name: bytes} of the files in a directory of the drive."""
    path = drive.host_path(directory)
    return {name.upper(): drive.read(directory + "\\" + name) for name in os.listdir(path)}


class ScriptsWritten(unittest.TestCase):
    def test_nothing_shown_after_the_announcement(self):
        drive = new_drive(self)
        drive.mkdir("DOORS")
        # Arguments change nothing.
        drive.run(["SET DROMIKA=C:\\DOORS\\", "CLS", "ECHO earlier", "VECTORS V.TXT",
                   ending_pause(), "UPDATER /Y N", record_errorlevel("run"), dump_screen("S.BIN"),
                   "VECTORS V.TXT"])
        self.assertEqual(drive.errorlevels(), {"run": 0})
        screen = drive.screen("S.BIN")
        self.assertEqual(screen.rows(), [ANNOUNCEMENT] + [""] * 24)
        self.assertEqual(screen.cursor, (2, 1))
        self.assertEqual(screen.attributes, bytes([7]) * 2000)
        self.assertEqual(files_in(drive, "DOORS"), script_bytes(b"C:\\DOORS\\"))
        before, after = drive.read("V.TXT").decode().splitlines()
        self.assertEqual(before, after)


if __name__ == "__main__":
    unittest.main()
