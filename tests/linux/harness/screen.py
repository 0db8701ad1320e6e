"""What a terminal's output bytes leave behind beyond the screen's text: bells, the scroll region
and the character attributes (which the terminal model does not keep)."""

import re


def bells(output):
    """The bells in `output`, not counting those that end an operating-system command."""
    return re.sub(rb"\x1b\][^\x07\x1b]*(\x07|\x1b\\)", b"", output).count(b"\x07")


def left_scroll_region(output, rows):
    """The scroll region that `output` leaves set on a screen of `rows`: None for all of it."""
    regions = re.findall(rb"\x1b\[(\d*)(?:;(\d*))?r", output)
    if not regions:
        return None
    top, bottom = (int(n or 0) for n in regions[-1])
    whole = top <= 1 and bottom in (0, rows)
    return None if whole else (top, bottom)


def left_attributes_reset(output):
    """Whether the last character-attribute change in `output` is a reset to the defaults."""
    changes = re.findall(rb"\x1b\[([\d;]*)m", output)
    return not changes or changes[-1] in (b"", b"0")
