# SPDX-License-Identifier: Apache-2.0
"""Runs a command in a pseudo-terminal of a fixed size and returns every byte
it wrote there, so that the command behaves as on a terminal (progress bars,
redrawn lines) and its output can be drawn afterwards. The terminal is the
command's controlling terminal, so a Ctrl-C typed into it interrupts the
command and is echoed as a real terminal does."""

import errno
import fcntl
import os
import pty
import re
import select
import signal
import struct
import subprocess
import termios
import time

CTRL_C = b"\x03"


class TimedOut(Exception):
    pass


def _take_terminal():
    # In the child, a session leader already: the pty becomes its terminal.
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


def _read(master, seconds):
    """What the command wrote within SECONDS: bytes, b"" for nothing yet,
    None once every writer closed the terminal."""
    if not select.select([master], [], [], seconds)[0]:
        return b""
    try:
        return os.read(master, 65536) or None
    except OSError as error:
        # Linux ends a pty's reads with EIO once every writer closed it.
        if error.errno != errno.EIO:
            raise
        return None


def record(argv, cols, rows, env=None, cwd=None, interrupt_on=None, limit=120):
    """(output bytes, exit code) of ARGV run with a cols x rows terminal as
    its standard input, output and error; the code of a command ended by
    signal N is 128+N, as shells report it. Once its output matches the
    regular expression INTERRUPT_ON, Ctrl-C is typed into the terminal, once.
    A command still writing after LIMIT seconds is killed and TimedOut raised."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
    try:
        process = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, env=env,
                                   cwd=cwd, start_new_session=True, preexec_fn=_take_terminal)
    finally:
        os.close(slave)
    pattern = re.compile(interrupt_on) if interrupt_on else None
    output, deadline = bytearray(), time.monotonic() + limit
    try:
        while (chunk := _read(master, max(0, deadline - time.monotonic()))) is not None:
            if not chunk and time.monotonic() >= deadline:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
                raise TimedOut("%s still ran after %d s" % (argv, limit))
            output += chunk
            if pattern and pattern.search(output.decode("utf-8", "replace")):
                os.write(master, CTRL_C)
                pattern = None
    finally:
        os.close(master)
    status = process.wait()
    return bytes(output), 128 - status if status < 0 else status
