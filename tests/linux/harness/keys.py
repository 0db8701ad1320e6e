"""Keys as bytes on a terminal."""

# What an xterm sends for the keys of the line editor.
KEY = {
    "Enter": b"\r",
    "Esc": b"\x1b",
    "Tab": b"\t",
    "Backspace": b"\x7f",
    "Left": b"\x1b[D",
    "Right": b"\x1b[C",
    "Up": b"\x1b[A",
    "Down": b"\x1b[B",
    "Home": b"\x1b[H",
    "End": b"\x1b[F",
    "Ins": b"\x1b[2~",
    "Del": b"\x1b[3~",
    "CtrlLeft": b"\x1b[1;5D",
    "CtrlRight": b"\x1b[1;5C",
    "CtrlEnd": b"\x1b[1;5F",
    "CtrlHome": b"\x1b[1;5H",
    "F1": b"\x1bOP",
    "F5": b"\x1b[15~",
    "F12": b"\x1b[24~",
}


def ctrl(letter):
    return bytes([ord(letter.upper()) - 64])
