"""The test case of the host suites: a fresh directory per test, with helpers for runs and files."""

import os
import pathlib
import shutil
import tempfile
import time
import unittest

from .program import base_env
from .terminal import Terminal
from .texts import ANNOUNCEMENT, SCRIPT_NAMES


class Case(unittest.TestCase):
    """A fresh directory per test, holding DOORS/, with helpers for runs and files."""

    def setUp(self):
        self.root = pathlib.Path(tempfile.mkdtemp(prefix="updater-e2e-"))
        self.addCleanup(shutil.rmtree, self.root, ignore_errors=True)
        self.doors = self.root / "DOORS"
        self.doors.mkdir()

    def fresh(self):
        """A new directory for the next row of a table: the last row's clean-ups run first, so
        that terminals, mounts and directories do not pile up until the test ends."""
        self.doCleanups()
        self.setUp()

    def scratch(self):
        """Another directory like the test's own, with DOORS/ (returned with it), for a row of
        a table whose runs go side by side; removed when the test ends."""
        root = pathlib.Path(tempfile.mkdtemp(prefix="updater-e2e-"))
        self.addCleanup(shutil.rmtree, root, ignore_errors=True)
        (root / "DOORS").mkdir()
        return root, root / "DOORS"

    def env(self, dromika="C:\\DOORS\\", **extra):
        values = {} if dromika is None else {"DROMIKA": dromika}
        values.update(extra)
        return base_env(self.root, values)

    def terminal(self, dromika="C:\\DOORS\\", cwd=None, args=(), typed_ahead=b"", env=None,
                 stdin=None, prefill=False, cooked_ahead=b""):
        term = Terminal(cwd or self.root, env or self.env(dromika), args, typed_ahead, stdin,
                        prefill, cooked_ahead)
        self.addCleanup(term.close)
        return term

    def announced(self, term, timeout=5.0):
        """Waits for the announcement with the cursor below it, and for the pause after it."""
        term.wait_for(lambda t: t.rows()[0] == ANNOUNCEMENT and t.cursor() == (2, 1), timeout)
        term.wait_paused(timeout)

    def old_file(self, path, content=None, age=100000):
        """An existing script with old bytes and an old modification time; its (bytes, mtime)."""
        content = content if content is not None else b"OLD CONTENT\r\n" * 100
        path.write_bytes(content)
        when = time.time() - age
        os.utime(path, (when, when))
        return content, path.stat().st_mtime_ns

    def assert_kept(self, path, before):
        content, mtime = before
        self.assertEqual(path.read_bytes(), content, f"{path.name} changed")
        self.assertEqual(path.stat().st_mtime_ns, mtime, f"{path.name} touched")

    def assert_scripts(self, directory, expected, names=SCRIPT_NAMES):
        for name in names:
            self.assertEqual((directory / name).read_bytes(), expected[name], name)

    def assert_terminal_restored(self, term):
        """Modes as before, no scroll region and default attributes (pyte ignores CSI r)."""
        self.assertEqual(term.terminal_modes(), term.modes_before)
        self.assertIsNone(term.left_scroll_region())
        self.assertTrue(term.left_attributes_reset())

    def listing(self, directory=None):
        top = directory or self.root
        return sorted(str(p.relative_to(top)) for p in top.rglob("*"))
