"""What the kernel tells of a running program in /proc: where it sleeps and what it has read."""


def sleeps_in(pid, kernel_wait):
    """Whether process `pid` sleeps in the kernel's `kernel_wait` (its wchan in /proc): under
    qemu-user too, whose guest's waits are the host's own calls."""
    try:
        with open(f"/proc/{pid}/wchan") as f:
            return f.read() == kernel_wait
    except OSError:
        return False


def waits_for_a_key(pid):
    """Whether process `pid` sleeps in a wait for input that has no time limit (a ppoll without
    a timeout: its third argument in /proc), as the program waits for the next key; the short
    wait that tells a lone Esc from a key sequence has one."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            arguments = f.read().split()
    except OSError:
        return False
    return sleeps_in(pid, "do_sys_poll") and len(arguments) > 3 and arguments[3] == "0x0"


def bytes_read(pid):
    """How many bytes process `pid` has read so far, from any file (rchar in /proc)."""
    try:
        with open(f"/proc/{pid}/io") as f:
            return int(next(line for line in f if line.startswith("rchar:")).split()[1])
    except (OSError, StopIteration):
        return 0
