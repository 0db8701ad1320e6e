"""Runs with standard input and output redirected to files or pipes, side by side."""

import concurrent.futures
import subprocess
import tempfile

from .program import updater_command


def side_by_side(calls):
    """The results of `calls` (functions of no argument), run at the same time: redirected runs
    on directories of their own, which spend their time waiting out the program's pause."""
    with concurrent.futures.ThreadPoolExecutor(max(1, len(calls))) as pool:
        return list(pool.map(lambda call: call(), calls))


def run_redirected(cwd, env, stdin_bytes=b"", args=(), pipe=False, timeout=20, command=None,
                   keep_errors=False):
    """One run with standard input from a file (or a pipe) and standard output to a file:
    (exit code, output), and its standard error too where `keep_errors` says so."""
    command = command or updater_command(*args)
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as errors:
        stderr = errors if keep_errors else subprocess.DEVNULL
        if pipe:
            proc = subprocess.Popen(command, cwd=cwd, env=env,
                                    stdin=subprocess.PIPE, stdout=out, stderr=stderr)
            try:
                proc.communicate(stdin_bytes, timeout=timeout)
            except BrokenPipeError:
                proc.wait(timeout)
        else:
            with tempfile.TemporaryFile() as inp:
                inp.write(stdin_bytes)
                inp.seek(0)
                proc = subprocess.run(command, cwd=cwd, env=env, stdin=inp,
                                      stdout=out, stderr=stderr, timeout=timeout)
        out.seek(0)
        if not keep_errors:
            return proc.returncode, out.read()
        errors.seek(0)
        return proc.returncode, out.read(), errors.read()
