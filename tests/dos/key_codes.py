"""qemu's key names, as its monitor's `sendkey` takes them ("ctrl-c", "ctrl-pause", "spc"), as
the bytes of scan-code set 1 that a PC keyboard sends for them: the keys go down in the order
given and come up in the other order, as sendkey presses and lets go of them."""

# Make codes; the break code of a key is its make code with bit 7 set (after an E0 prefix).
MAKE_CODES = {
    "esc": [0x01], "minus": [0x0C], "equal": [0x0D], "backspace": [0x0E], "tab": [0x0F],
    "ret": [0x1C], "ctrl": [0x1D], "shift": [0x2A], "shift_r": [0x36], "alt": [0x38],
    "spc": [0x39], "caps_lock": [0x3A], "home": [0xE0, 0x47], "up": [0xE0, 0x48],
    "pgup": [0xE0, 0x49], "left": [0xE0, 0x4B], "right": [0xE0, 0x4D], "end": [0xE0, 0x4F],
    "down": [0xE0, 0x50], "pgdn": [0xE0, 0x51], "insert": [0xE0, 0x52], "delete": [0xE0, 0x53],
    "kp_enter": [0xE0, 0x1C]}
for row, first in (("1234567890", 0x02), ("qwertyuiop", 0x10), ("asdfghjkl", 0x1E),
                   ("zxcvbnm", 0x2C)):
    MAKE_CODES.update({key: [code] for code, key in enumerate(row, first)})
MAKE_CODES.update({"f%d" % n: [0x3A + n] for n in range(1, 11)})
# Pause sends its make and break at once, and with Ctrl down is Break: E0 46, E0 C6.
PAUSE = [0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5]
CTRL_BREAK = [0xE0, 0x46, 0xE0, 0xC6]


def break_code(make):
    return make[:-1] + [make[-1] | 0x80]


def scan_codes(keys):
    """The bytes for sendkey's argument `keys` ("ctrl-pause"): those as the keys go down, and
    those as they come up; ValueError for a name that is not in the table."""
    names = keys.split("-")
    unknown = [name for name in names if name != "pause" and name not in MAKE_CODES]
    if unknown:
        raise ValueError("no scan codes for the key %s" % ", ".join(unknown))
    down, up = [], []
    for name in names:
        if name == "pause":
            down += CTRL_BREAK if "ctrl" in names else PAUSE
        else:
            down += MAKE_CODES[name]
            up = break_code(MAKE_CODES[name]) + up
    return down, up
