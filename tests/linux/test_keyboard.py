"""A keyboard that goes away while a question waits: the answer can never come."""

import os
import re
import subprocess
import time
import unittest

import faults as f
import harness as h


class KeyboardGone(h.Case):
    def test_a_closed_terminal_ends_the_answer_like_ended_input(self):
        before = self.old_file(self.doors / "RUNGAMES.BAT")
        master, slave = os.openpty()
        out = self.root / "OUT.TXT"
        with open(out, "wb") as transcript:
            # The terminal is standard input but not the controlling one, so closing it sends
            # no hang-up signal: the program sees its keyboard end.
            proc = subprocess.Popen([h.updater_path()], cwd=self.root, env=self.env(),
                                    stdin=slave, stdout=transcript, stderr=subprocess.DEVNULL,
                                    start_new_session=True)
        os.close(slave)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        deadline = time.monotonic() + 10
        while h.PROMPT.encode() not in out.read_bytes() and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertIn(h.PROMPT.encode(), out.read_bytes())
        read_before = h.bytes_read(proc.pid)
        os.write(master, b"y")
        # Closed once the program has taken the y and waits for the next key.
        while h.bytes_read(proc.pid) <= read_before or not h.waits_for_a_key(proc.pid):
            self.assertLess(time.monotonic(), deadline, "the y was never taken")
            time.sleep(0.01)
        os.close(master)
        self.assertEqual(proc.wait(timeout=10), 255)
        self.assertRegex(out.read_bytes(),
                         re.escape(f.asked("C:\\DOORS\\RUNGAMES.BAT", b"y")) + f.report_line("Input past end of file"))
        self.assert_kept(self.doors / "RUNGAMES.BAT", before)
        self.assertEqual(self.listing(self.doors), ["RUNGAMES.BAT"])


if __name__ == "__main__":
    unittest.main()
