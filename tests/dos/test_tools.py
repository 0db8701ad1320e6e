"""The DOS test tools and the harness's errorlevel record themselves, so that a test built on them
fails for its own reasons."""

import os
import unittest

import dosbox_x
from dos_engine import DosDrive, dump_screen, stuff_keys
from dos_programs import HERE
from engines import only_on
from errorlevels import record_errorlevel, set_dos_version


class Tools(unittest.TestCase):
    def setUp(self):
        self.drive = DosDrive()
        self.addCleanup(self.drive.cleanup)

    def test_keys_reach_the_next_program(self):
        # The shell's COPY CON reads the console line by line, as a program at a prompt would.
        # Fourteen keys, so that the Enter that DOSBox-X waits for after ^Z fits the buffer.
        self.drive.install("KEYS")
        self.drive.run([stuff_keys("hi\\syou\\\\\\x41\\k1E61\\b!\\r\\cZ\\r"), "COPY CON K.TXT"])
        self.assertEqual(self.drive.read("K.TXT"), b"hi you\\A!\r\n")

    def test_keys_reports_a_full_buffer(self):
        self.drive.install("KEYS")
        self.drive.run([stuff_keys("a" * 15), record_errorlevel("fifteen"),
                        stuff_keys("b"), record_errorlevel("sixteenth")])
        self.assertEqual(self.drive.errorlevels(), {"fifteen": 0, "sixteenth": 1})

    def test_keys_later_from_the_timer(self):
        self.drive.install("KEYS")
        self.drive.install("WAITKEY")
        self.drive.run([
            stuff_keys("\\w18;x\\r\\cZ\\r"), "COPY CON K.TXT",
            stuff_keys("\\w9;\\S"), "WAITKEY W.TXT 90",
            stuff_keys("\\w9;\\B"), "WAITKEY W.TXT 90",
            # The q must come after the second WAITKEY has started: on a loaded machine FreeDOS
            # takes several ticks to load a program.
            stuff_keys("\\w9;\\C\\w27;q"), "WAITKEY W.TXT 90", "WAITKEY W.TXT 90",
            stuff_keys("\\w9;\\A"), "WAITKEY W.TXT 90",
            stuff_keys("\\k4B00"), "WAITKEY W.TXT 9",
        ])
        self.assertEqual(self.drive.read("K.TXT"), b"x\r\n")
        events = [line.rsplit(" ", 1) for line in self.drive.read("W.TXT").decode().splitlines()]
        self.assertEqual([event for event, _ in events],
                         ["shift 02", "break", "shift 04", "key 1071", "shift 08", "none"])
        # Each came from the clock while WAITKEY waited: one typed ahead would have been discarded
        # (and its event missing), one that never came would have taken the 90 ticks.
        for event, ticks in events[:-1]:
            self.assertLess(int(ticks), 90, event)

    def test_keys_repeated_whenever_the_screen_shows_a_text(self):
        # One resident KEYS taps Shift each time GO shows: three waits, each ended by a tap.
        self.drive.install("KEYS")
        self.drive.install("WAITKEY")
        lines = [stuff_keys("\\vGO;\\S\\w2;\\R")]
        for _ in range(3):
            lines += ["CLS", "ECHO GO", "WAITKEY W.TXT 90"]
        self.drive.run(lines)
        events = [line.rsplit(" ", 1) for line in self.drive.read("W.TXT").decode().splitlines()]
        self.assertEqual([event for event, _ in events], ["shift 02"] * 3)
        for _, ticks in events:
            self.assertLess(int(ticks), 90)

    def test_screen_dump_rows_attributes_cursor(self):
        self.drive.install("SCRDUMP")
        self.drive.run(["CLS", "ECHO first", "ECHO.", "ECHO third", dump_screen("S.BIN")])
        screen = self.drive.screen("S.BIN")
        self.assertEqual(screen.rows()[:4], ["first", "", "third", ""])
        self.assertEqual(screen.row_attributes(1), bytes([7]) * 80)
        self.assertEqual(screen.cursor, (4, 1))
        self.assertEqual(screen.find("third"), 3)

    def test_stand_in_logs_and_exits_with_scripted_codes(self):
        self.drive.install("STANDIN", "DORVAN")
        self.drive.install("STANDIN", "TIRKA")
        self.drive.write("DORVAN.COD", "5 3\r\n99")
        self.drive.run([
            "DORVAN NODE=1", record_errorlevel("d1"),
            "TIRKA NODE=1 FAST", record_errorlevel("t1"),
            "DORVAN  NODE=2\t x", record_errorlevel("d2"),
            "DORVAN", record_errorlevel("d3"),
            "DORVAN NODE=3", record_errorlevel("d4"),
        ])
        self.assertEqual(self.drive.errorlevels(), {"d1": 5, "t1": 0, "d2": 3, "d3": 99, "d4": 0})
        self.assertEqual(self.drive.read("STANDIN.LOG"),
                         b"DORVAN NODE=1\r\nTIRKA NODE=1 FAST\r\nDORVAN  NODE=2\t x\r\n"
                         b"DORVAN\r\nDORVAN NODE=3\r\n")

    def test_errorlevel_recorded_as_if_errorlevel_sees_it(self):
        # LEVEL.BAT reads the errorlevel its own way on each engine; IF ERRORLEVEL must agree.
        codes = [0, 1, 61, 62, 63, 254, 255]
        self.drive.install("STANDIN", "PRESET")
        self.drive.write("PRESET.COD", " ".join(str(code) for code in codes))
        lines = []
        for code in codes:
            exactly = "IF ERRORLEVEL %d" % code
            if code < 255:
                exactly += " IF NOT ERRORLEVEL %d" % (code + 1)
            lines += ["PRESET", record_errorlevel("c%d" % code),
                      exactly + " ECHO c%d>> IF.TXT" % code]
        self.drive.run(lines)
        self.assertEqual(self.drive.errorlevels(), {"c%d" % code: code for code in codes})
        self.assertEqual(self.drive.read("IF.TXT").decode().split(),
                         ["c%d" % code for code in codes])

    def test_version_set_keeps_the_errorlevel(self):
        # Each engine's way to the version (VER SET, DOSVER, SETVER.BAT's IF ERRORLEVEL chain).
        codes = [0, 1, 15, 16, 254, 255]
        self.drive.install("STANDIN", "PRESET")
        self.drive.write("PRESET.COD", " ".join(str(code) for code in codes))
        lines = []
        for code in codes:
            lines += ["PRESET", set_dos_version("3 %d" % code), record_errorlevel("c%d" % code)]
        self.drive.run(lines + [set_dos_version("5 0")])
        self.assertEqual(self.drive.errorlevels(), {"c%d" % code: code for code in codes})

    def test_vectors_line(self):
        self.drive.install("VECTORS")
        self.drive.run(["VECTORS V.TXT", "VECTORS V.TXT"])
        text = self.drive.read("V.TXT").decode("ascii")
        vector = "[0-9A-F]{4}:[0-9A-F]{4}"
        line = "00=%s 1B=%s 23=%s 24=%s BREAK=O(N|FF)\r\n" % (vector, vector, vector, vector)
        self.assertRegex(text, "^(%s){2}$" % line)

    def test_brkset_and_the_break_setting_in_vectors(self):
        for tool in ("VECTORS", "BRKSET"):
            self.drive.install(tool)
        self.drive.run(["BRKSET ON", "VECTORS V.TXT", "BRKSET OFF", "VECTORS V.TXT",
                        "BRKSET MAYBE", record_errorlevel("bad"), "VECTORS V.TXT"])
        self.assertEqual([line.rsplit(" ", 1)[1] for line in
                          self.drive.read("V.TXT").decode().splitlines()],
                         ["BREAK=ON", "BREAK=OFF", "BREAK=OFF"])
        self.assertEqual(self.drive.errorlevels(), {"bad": 1})

    def test_launchers_pass_the_exit_code_on(self):
        # STANDIN as PRESET exits with 77; neither launcher's program resizes its block.
        for tool in ("EATMEM", "ARENA"):
            self.drive.install(tool)
        self.drive.install("STANDIN", "PRESET")
        self.drive.write("PRESET.COD", "77 77 77")
        self.drive.run(["EATMEM 2000 PRESET.COM", record_errorlevel("eat"),
                        "EATMEM 2000 NOSUCH.COM", record_errorlevel("missing"),
                        "ARENA A.TXT PRESET.COM", record_errorlevel("arena")])
        self.assertEqual(self.drive.errorlevels(), {"eat": 77, "missing": 254, "arena": 77})
        self.assertEqual(self.drive.read("A.TXT"), b"4A=none\r\n")


@only_on("dosbox-x", "only DOSBox-X's glue yields to its host's event loop by the host's clock")
class DosboxXOnABusyHost(unittest.TestCase):
    """DOSBox-X booted with a host clock that moves 30 ms at every reading, as a very busy host's
    would: the shell's CLS, whose ANSI escape the console device sends to the video BIOS in a
    nested run of the machine, trapped the engine in every such boot while the glue yielded by
    the host's clock. A trapped boot exits with its own status, and is not booted again here."""

    def test_cls_and_echo_on_a_racing_clock(self):
        with DosDrive() as drive:
            drive.write_batch("RUN.BAT", ["@ECHO OFF", "CLS", "ECHO done> DONE.TXT", "EXIT"])
            clock = os.path.join(HERE, "racing_clock.js")
            command = dosbox_x.boot_command(drive, "RUN.BAT", node_options=["--require", clock])
            self.assertEqual(drive.timed_run(command, os.environ, 120), 0, drive.log)
            self.assertEqual(drive.read("DONE.TXT"), b"done\r\n")


if __name__ == "__main__":
    unittest.main()
