# SPDX-License-Identifier: Apache-2.0
"""corvane-cli on terminals of several widths, run in a pseudo-terminal and
replayed through the terminal emulator of scripts/record-terminal: what a
person sees there, not the bytes written."""

import os
import re
import subprocess
import tempfile
import unittest

from terminal_picture.record import record
from terminal_picture.screen import Screen

CLI = os.environ["CORVANE_CLI"]
WIDTHS = (40, 64, 80, 200)
ROWS = 300  # room for the longest help, so that nothing scrolls away
BAR = re.compile(r"\[[#-]*\]")
# What the parser would show of its own: type words, its notes, a flag's default.
ARTEFACTS = re.compile(r"\{|\} | TEXT\b| INT\b| UINT\b|REQUIRED|Excludes:| \[=")


def on_terminal(argv, cols, cwd=None):
    """(the screen's text lines, the raw lines written, exit code)."""
    output, code = record(argv, cols, ROWS, env={"PATH": "/usr/bin:/bin", "TERM": "xterm"},
                          cwd=cwd, limit=60)
    screen = Screen(cols, ROWS)
    screen.feed(output)
    return screen.text_lines(), output.decode().split("\r\n"), code


class HelpFitsTheTerminal(unittest.TestCase):
    COMMANDS = ([], ["flash"], ["seal"], ["read"], ["verify"], ["check"], ["list"])

    def check_help(self, lines, width):
        text = "\n".join(lines)
        for line in lines:
            self.assertLessEqual(len(line), width, line)
            self.assertNotRegex(line, ARTEFACTS)
        return text

    def test_each_width(self):
        for cols in WIDTHS:
            for command in self.COMMANDS:
                with self.subTest(cols=cols, command=command):
                    _, lines, code = on_terminal([CLI] + command + ["--help"], cols)
                    self.assertEqual(code, 0)
                    text = self.check_help(lines, cols)
                    self.assertRegex(text, r"\n  --simulate\[=CAMERAS\]( |\n)")
                    # The width is used, not a narrower one.
                    if cols == 200:
                        self.assertTrue(any(len(line) > 100 for line in lines), text)

    def test_usage_as_a_person_writes_it(self):
        # (command, a row of its help, as it starts)
        rows = {
            "flash": ["  FILE ", "  --wait[=SECONDS] ", "  --device N ", "  --port PATH "],
            "seal": ["  IN ", "  OUT ", "  --family F "],
            "read": ["  --length BYTES "],
        }
        for command, starts in rows.items():
            _, lines, _ = on_terminal([CLI, command, "--help"], 80)
            for start in starts:
                with self.subTest(command=command, row=start):
                    self.assertTrue(any(line.startswith(start) for line in lines), lines)

    def test_a_pipe_gets_80_columns(self):
        lines = subprocess.run([CLI, "flash", "--help"], capture_output=True, text=True,
                               env={"COLUMNS": "200"}, check=True).stdout.splitlines()
        self.check_help(lines, 80)
        self.assertTrue(any(len(line) > 70 for line in lines), lines)


class ProgressFitsTheTerminal(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        raw = os.path.join(cls.dir.name, "firmware.raw")
        with open(raw, "wb") as out:
            out.write(b"CORVANE FIRMWARE\nPublished 2010 by Velmo AG, Post box 3517, "
                      b"R-26503 Hollmarsk, mQMA (ARM)\0" + b"payload " * 20000)
        subprocess.run([CLI, "seal", "--family", "2", raw, "firmware.bin"], cwd=cls.dir.name,
                       check=True, capture_output=True)

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def flash(self, simulate, cols, *options):
        screen, _, code = on_terminal(
            [CLI, "--simulate=" + simulate, "--virtual-time", "flash", *options, "firmware.bin"],
            cols, cwd=self.dir.name)
        return screen, code

    def test_one_camera(self):
        for cols in WIDTHS:
            with self.subTest(cols=cols):
                screen, code = self.flash("1:2", cols)
                self.assertEqual(code, 0, screen)
                bars = [line for line in screen if BAR.search(line)]
                # Download, programming, read-back: one bar each, full, nothing after it.
                self.assertEqual(len(bars), 3, screen)
                for line in bars:
                    self.assertRegex(line, r"^\[#+\] 100%$")
                    self.assertLess(len(line), cols)

    def test_several_cameras(self):
        verdicts = ["camera %d (1-%d): Update done: firmware.bin written to the camera and "
                    "verified" % (n, n) for n in (1, 2, 3)]
        for cols in WIDTHS:
            with self.subTest(cols=cols):
                screen, code = self.flash("1:2,2:2,3:2", cols, "--all")
                self.assertEqual(code, 0, screen)
                # Each verdict as the terminal wraps it, the three one under
                # the other: no row of an earlier draw left among them.
                rows = [line[i:i + cols].rstrip() for line in verdicts for i in range(0, len(line), cols)]
                start = screen.index(rows[0]) if rows[0] in screen else -1
                self.assertEqual(screen[start:start + len(rows)], rows, screen)
                self.assertFalse([line for line in screen if BAR.search(line)], screen)

if __name__ == "__main__":
    unittest.main()
