"""Where the built DOS programs and test tools are."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
DOS_BIN = os.environ.get("DOS_BIN") or os.path.join(HERE, "..", "..", "build", "dos")
TOOLS = os.path.join(DOS_BIN, "tools")


def program_path(name):
    """The .COM file of a program (QUITNO, UPDATER) or of a test tool (KEYS, SCRDUMP, ...)."""
    for directory in (DOS_BIN, TOOLS):
        path = os.path.join(directory, name.upper() + ".COM")
        if os.path.exists(path):
            return path
    raise FileNotFoundError(name.upper() + ".COM is not built (looked in %s)" % DOS_BIN)
