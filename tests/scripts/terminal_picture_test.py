# SPDX-License-Identifier: Apache-2.0
"""The terminal emulator, the SVG writer and the pty recorder of
scripts/record-terminal, on small fixtures of what our programs emit."""

import unittest
import xml.etree.ElementTree as ElementTree

from terminal_picture.frames import frames_of
from terminal_picture.record import TimedOut, record
from terminal_picture.screen import Screen, text_lines
from terminal_picture.svg import ANSI, FOREGROUND, render

SVG = "{http://www.w3.org/2000/svg}"
XML_SPACE = "{http://www.w3.org/XML/1998/namespace}space"


def screen_of(*pieces, cols=20, rows=5):
    screen = Screen(cols, rows)
    for piece in pieces:
        screen.feed(piece)
    return screen


class ScreenText(unittest.TestCase):
    # (what is fed, in pieces; the screen's text lines afterwards)
    CASES = {
        "a line overwritten after \\r shows its last content": (
            [b"[##--]  50% 0:03\r[####] 100%     \r\n"], ["[####] 100%"]),
        "\\r alone keeps the tail it does not overwrite": ([b"abcdef\rXY"], ["XYcdef"]),
        "erase line clears what \\r left": ([b"abcdef\r\x1b[2Kxy"], ["xy"]),
        "erase to the end of the line": ([b"abcdef\x1b[3D\x1b[K"], ["abc"]),
        "a block redrawn after cursor up replaces its lines": (
            [b"one 10%\r\ntwo 20%\r\n", b"\x1b[2A\r\x1b[2Kone 90%\r\n\r\x1b[2Ktwo done\r\n"],
            ["one 90%", "two done"]),
        "cursor down and column": ([b"a\x1b[2B\x1b[5Gb"], ["a", "", "    b"]),
        "cursor position is 1-based, row;col": ([b"\x1b[2;3Hx\x1b[Hy"], ["y", "  x"]),
        "a line longer than the screen wraps": ([b"0123456789abcdefghijXYZ"],
                                                ["0123456789abcdefghij", "XYZ"]),
        "the last column is written before the wrap": ([b"0123456789abcdefghij\r\n!"],
                                                       ["0123456789abcdefghij", "!"]),
        "output past the last row scrolls": ([b"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7"],
                                             ["3", "4", "5", "6", "7"]),
        "erase display clears everything": ([b"abc\r\ndef\x1b[2J"], []),
        "tabs stop every 8 columns, backspace steps back": ([b"a\tb\bc"], ["a       c"]),
        "UTF-8 split between two reads": ([b"\xe2\x96", b"\x88 ok"], ["\u2588 ok"]),
        "unknown and private sequences are not drawn": (
            [b"\x1b[?25l\x1b]0;title\x07\x1b(Bok\x1b[?25h\x1b[5n"], ["ok"]),
        "an escape sequence split between two reads": ([b"ab\x1b[", b"1Dc"], ["ac"]),
    }

    def test_cases(self):
        for name, (pieces, expected) in self.CASES.items():
            with self.subTest(name):
                self.assertEqual(screen_of(*pieces).text_lines(), expected)


class ScreenStyle(unittest.TestCase):
    def style_at(self, data, col):
        return screen_of(data).grid[0][col].style

    def test_sgr_sets_and_resets(self):
        data = b"\x1b[1;31mA\x1b[22mB\x1b[0mC\x1b[38;5;208mD\x1b[48;2;1;2;3mE\x1b[39;49mF\x1b[94mG"
        expected = [  # (col, bold, fg, bg)
            (0, True, 1, None), (1, False, 1, None), (2, False, None, None),
            (3, False, 208, None), (4, False, 208, (1, 2, 3)), (5, False, None, None),
            (6, False, 12, None),
        ]
        for col, bold, fg, bg in expected:
            with self.subTest(col=col):
                style = self.style_at(data, col)
                self.assertEqual((style.bold, style.fg, style.bg), (bold, fg, bg))


class SvgPicture(unittest.TestCase):
    def texts(self, screen):
        root = ElementTree.fromstring(render(screen, "t"))
        return root, root.findall(SVG + "g/" + SVG + "text")

    def test_colours_and_bold_become_attributes(self):
        _, texts = self.texts(screen_of(b"\x1b[32mok\x1b[0m plain \x1b[1mbold\x1b[0m"))
        found = [(t.text, t.get("fill"), t.get("font-weight")) for t in texts]
        self.assertEqual(found, [("ok", ANSI[2], None), ("plain", FOREGROUND, None),
                                 ("bold", FOREGROUND, "bold")])

    def test_runs_start_at_their_column(self):
        _, texts = self.texts(screen_of(b"ab   \x1b[1mcd"))
        xs = [float(t.get("x")) for t in texts]
        self.assertEqual([t.text for t in texts], ["ab", "cd"])
        self.assertAlmostEqual((xs[1] - xs[0]) / 5, float(texts[0].get("textLength")) / 2)

    def test_blanks_inside_a_run_are_kept(self):
        _, texts = self.texts(screen_of(b"[#---]   4%"))
        self.assertEqual(texts[0].text, "[#---]   4%")
        self.assertEqual(texts[0].get(XML_SPACE), "preserve")

    def test_background_is_a_rectangle_and_text_is_escaped(self):
        root, texts = self.texts(screen_of(b"\x1b[41m<&>\x1b[0m"))
        self.assertEqual(texts[0].text, "<&>")
        fills = [r.get("fill") for r in root.findall(SVG + "g/" + SVG + "rect")]
        self.assertEqual(fills, [ANSI[1]])

    def test_height_follows_the_used_rows(self):
        one = ElementTree.fromstring(render(screen_of(b"a"), "t"))
        three = ElementTree.fromstring(render(screen_of(b"a\r\n\r\nc"), "t"))
        self.assertGreater(int(three.get("height")), int(one.get("height")))

    def test_the_same_screen_gives_the_same_bytes(self):
        data = b"\x1b[1;33mwarn\x1b[0m\r\n[###-] 75%"
        self.assertEqual(render(screen_of(data), "t"), render(screen_of(data), "t"))


class Animation(unittest.TestCase):
    # A stage line, a bar drawn at 0, 25, 50, 75 and 100%, a last line.
    BARS = (b"Stage\r\n" + b"".join(b"\r[%-4s] %3d%%" % (b"#" * n, 25 * n) for n in range(5))
            + b"\r\nDone\r\n")

    def frames(self, count):
        return [text_lines(grid) for grid in frames_of(Screen(20, 5), self.BARS, count)]

    def test_every_state_once_in_order_the_last_the_final_screen(self):
        self.assertEqual(self.frames(100), [
            ["Stage"], ["Stage", "[    ]   0%"], ["Stage", "[#   ]  25%"],
            ["Stage", "[##  ]  50%"], ["Stage", "[### ]  75%"], ["Stage", "[####] 100%"],
            ["Stage", "[####] 100%", "Done"]])

    def test_thinned_out_a_short_stage_keeps_its_frames(self):
        # A bar of 20 steps, then one of 3.
        long_bar = b"".join(b"\r%2d" % n for n in range(20))
        output = b"A\r\n" + long_bar + b"\r\nB\r\n\rx\ry\rz\r\n"
        frames = [text_lines(grid) for grid in frames_of(Screen(20, 5), output, 6)]
        self.assertEqual(frames[0], ["A"])
        self.assertEqual(frames[-3:], [["A", "19", "B", x] for x in "xyz"])
        bars = [frame[1] for frame in frames if len(frame) == 2]
        self.assertEqual(bars, [" 0", " 5", "10", "14", "19"])

    def test_frames_play_over_the_final_screen_with_only_their_changed_rows(self):
        screen = Screen(20, 5)
        frames = frames_of(screen, self.BARS, 100)[::3]
        root = ElementTree.fromstring(render(screen, "t", frames))
        played = [g for g in root.iter(SVG + "g") if g.get("class") == "frame"]
        self.assertEqual([g.get("style") for g in played],
                         ["animation-delay:0.00s", "animation-delay:0.08s"])
        # Both frames differ from the final screen in its second and third rows.
        self.assertEqual([[t.text for t in g.findall(SVG + "text")] for g in played],
                         [[], ["[##  ]  50%"]])
        self.assertEqual([len(g.findall(SVG + "rect")) for g in played], [2, 2])
        self.assertIn("@keyframes frame", root.find(SVG + "g/" + SVG + "style").text)
        still = [t.text for t in root.findall(SVG + "g/" + SVG + "text")]
        self.assertEqual(still, ["Stage", "[####] 100%", "Done"])


class PtyRecording(unittest.TestCase):
    def test_the_command_sees_a_terminal_of_the_given_size(self):
        output, status = record(
            ["sh", "-c", "test -t 1 && test -t 2 && stty size; exit 3"], cols=100, rows=30)
        self.assertEqual(status, 3)
        self.assertEqual(output, b"30 100\r\n")

    def test_ctrl_c_once_the_output_matches_reaches_the_command_and_is_echoed(self):
        script = "trap 'echo caught; exit 5' INT; echo ready; while :; do sleep 0.05; done"
        output, status = record(["bash", "-c", script], 100, 30, interrupt_on="ready")
        self.assertEqual(status, 5)
        self.assertEqual(output.replace(b"\r\n", b"\n"), b"ready\n^Ccaught\n")

    def test_a_command_ended_by_a_signal_exits_128_plus_its_number(self):
        output, status = record(["sh", "-c", "echo go; kill -TERM $$"], 100, 30)
        self.assertEqual((output, status), (b"go\r\n", 143))

    def test_a_command_that_outlasts_the_limit_is_killed(self):
        with self.assertRaises(TimedOut):
            record(["sleep", "30"], 100, 30, limit=0.2)


if __name__ == "__main__":
    unittest.main()
