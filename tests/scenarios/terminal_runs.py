"""Scenario rows on a pseudo-terminal of 80x25 with a VT100 model (the end-to-end suite's
Terminal), as the Linux and Wine runners run them: keys typed ahead as an xterm sends them, many
rows side by side."""

import concurrent.futures
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.append(str(HERE.parent / "linux"))
import harness as h  # noqa: E402
import scenario as s  # noqa: E402

# What an xterm sends for each key of the table.
XTERM = {
    "Enter": b"\r", "Esc": b"\x1b", "Tab": b"\t", "Backspace": b"\x7f",
    "Left": b"\x1b[D", "Right": b"\x1b[C", "Up": b"\x1b[A", "Down": b"\x1b[B",
    "Home": b"\x1b[H", "End": b"\x1b[F", "Ins": b"\x1b[2~", "Del": b"\x1b[3~",
    "Ctrl-Left": b"\x1b[1;5D", "Ctrl-Right": b"\x1b[1;5C", "Ctrl-End": b"\x1b[1;5F",
    "Ctrl-Home": b"\x1b[1;5H", "F1": b"\x1bOP", "F5": b"\x1b[15~", "F12": b"\x1b[24~",
    "Ctrl-\\": b"\x1c", "Ctrl-]": b"\x1d",
}
for letter in range(ord("A"), ord("Z") + 1):
    XTERM["Ctrl-" + chr(letter)] = bytes([letter - 64])


def key_bytes(keys):
    return b"".join(XTERM[k] if len(k) > 1 else k.encode("latin-1") for k in s.split_keys(keys))


def run_on_terminal(row, command, cwd, env, drive, io_dir, timeout, host_errors=False):
    """One row: keys typed ahead (or the row's input from a file), output on the terminal (or in
    a file); what it left. With host_errors, standard error goes to a file of its own, shown only
    in the note: what the host's loader says there is no part of the program's screen."""
    stdin = stdout = None
    if row.stdin is not None:
        (io_dir / "stdin").write_bytes(row.stdin)
        stdin = open(io_dir / "stdin", "rb")
    if row.transcript is not None:
        stdout = open(io_dir / "stdout", "wb")
    stderr = open(io_dir / "stderr", "wb") if host_errors else None
    term = h.Terminal(cwd, env, typed_ahead=key_bytes(row.keys), stdin=stdin, stdout=stdout,
                      command=command, stderr=stderr)
    try:
        code = term.wait_exit(timeout)
    finally:
        term.close()
        for stream in (stdin, stdout, stderr):
            if stream:
                stream.close()
    note = term.dump()
    if host_errors:
        note += "\nstandard error: %r" % (io_dir / "stderr").read_bytes()
    outcome = s.Outcome(exit=code, tree=s.read_tree(drive), note=note)
    if row.transcript is not None:
        outcome.transcript = (io_dir / "stdout").read_bytes()
    else:
        outcome.screen = term.rows()
        outcome.cursor = term.cursor()
    return outcome


def run_all(rows, run_row, workers):
    """{row id: Outcome or the exception that stopped its run}, the rows run side by side."""
    def guarded(row):
        try:
            return run_row(row)
        except Exception as error:  # reported as that row's failure
            return error
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        return dict(zip((row.id for row in rows), pool.map(guarded, rows)))
