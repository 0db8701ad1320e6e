"""The host's terminal harness: the built programs on a pty with a screen model, redirected runs
and the test case of the host suites; the Wine and scenario runs use it too. One name for the
tests, the modules named for what they hold."""

from .case import Case
from .golden import GOLDEN, expected_scripts, golden
from .keys import KEY, ctrl
from .proc_state import bytes_read, sleeps_in, waits_for_a_key
from .program import base_env, emulator, updater_command, updater_path
from .redirected import run_redirected, side_by_side
from .terminal import COLS, ROWS, Terminal
from .texts import (ANNOUNCEMENT, MISSING_REPORT, PROMPT, REDO, SCRIPT_NAMES,
                    UPLOAD_SIZES)

__all__ = [
    "ANNOUNCEMENT", "COLS", "Case", "GOLDEN", "KEY", "MISSING_REPORT", "PROMPT", "REDO", "ROWS",
    "SCRIPT_NAMES", "Terminal", "UPLOAD_SIZES", "base_env", "bytes_read", "ctrl", "emulator",
    "expected_scripts", "golden", "run_redirected", "side_by_side", "sleeps_in",
    "updater_command", "updater_path", "waits_for_a_key",
]
