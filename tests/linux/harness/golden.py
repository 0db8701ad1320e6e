"""The eight scripts' expected bytes, from tests/golden/."""

import pathlib

from .texts import SCRIPT_NAMES

GOLDEN = pathlib.Path(__file__).resolve().parents[2] / "golden"


def golden(which):
    """The eight expected files of golden/<which>, by name."""
    return {name: (GOLDEN / which / name).read_bytes() for name in SCRIPT_NAMES}


def expected_scripts(game_directory):
    """The eight files for any game directory: line 3 of the empty-directory fixture gets it twice."""
    files = golden("empty")
    bare = b"IF EXIST MINSLEFT.%1 DEL MINSLEFT.%1\r\n"
    g = game_directory.encode("latin-1")
    line3 = b"IF EXIST " + g + b"MINSLEFT.%1 DEL " + g + b"MINSLEFT.%1\r\n"
    assert files["RUNGAMES.BAT"].count(bare) == 1
    files["RUNGAMES.BAT"] = files["RUNGAMES.BAT"].replace(bare, line3)
    return files
