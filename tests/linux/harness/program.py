"""The program under test: its path, the command that starts it (under qemu-user for a foreign
build) and the clean environment it starts in."""

import os
import shlex
import shutil


def updater_path():
    path = os.environ.get("UPDATER", "")
    if not path or not os.access(path, os.X_OK):
        raise RuntimeError("set UPDATER to the built updater binary (CTest does)")
    return path


def emulator():
    """What runs a foreign architecture's build here (qemu-user and its options), or nothing."""
    words = shlex.split(os.environ.get("EMULATOR", ""))
    return [shutil.which(words[0]) or words[0], *words[1:]] if words else []


def updater_command(*args):
    return [*emulator(), updater_path(), *args]


def base_env(home, extra=None):
    """A clean environment: nothing of the caller's DROMIKA or DOSDRIVE_* leaks in."""
    env = {"PATH": "/usr/bin:/bin", "TERM": "xterm", "HOME": str(home), "LANG": "C"}
    env.update(extra or {})
    return env
