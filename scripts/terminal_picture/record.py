# SPDX-License-Identifier: Apache-2.0
"""Runs a command in a pseudo-terminal of a fixed size and returns every byte
it wrote there, so that the command behaves as on a terminal (progress bars,
redrawn lines) and its output can be drawn afterwards."""

import errno
import fcntl
import os
import pty
import struct
import subprocess
import termios


def record(argv, cols, rows, env=None, cwd=None):
    """(output bytes, exit code) of ARGV run with a cols x rows terminal as
    its standard input, output and error."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
    try:
        process = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave,
                                   env=env, cwd=cwd, start_new_session=True)
    finally:
        os.close(slave)
    output = bytearray()
    try:
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError as error:
                # Linux ends a pty's reads with EIO once every writer closed it.
                if error.errno != errno.EIO:
                    raise
                break
            if not chunk:
                break
            output += chunk
    finally:
        os.close(master)
    return bytes(output), process.wait()
