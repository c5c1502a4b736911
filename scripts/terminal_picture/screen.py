# SPDX-License-Identifier: Apache-2.0
"""A small terminal emulator: enough of what a VT100-like terminal does for
the output of our own programs (text with automatic wrap and scrolling, \\r,
\\n, \\b, tabs, colours and bold from SGR, erasing, cursor movement), so that
a recorded byte stream can be drawn as the screen it leaves. Sequences it
does not know are consumed and ignored, never drawn as text."""

import codecs
from dataclasses import dataclass, replace


@dataclass(frozen=True)
class Style:
    """How a cell is drawn. Colours are palette indexes (0-255), an
    (r, g, b) tuple, or None for the terminal's default."""

    fg: object = None
    bg: object = None
    bold: bool = False
    dim: bool = False
    italic: bool = False
    underline: bool = False
    inverse: bool = False


DEFAULT = Style()


@dataclass(frozen=True)
class Cell:
    char: str = " "
    style: Style = DEFAULT


BLANK = Cell()

# SGR attribute codes that set or clear one flag.
_FLAGS = {
    1: ("bold", True), 2: ("dim", True), 3: ("italic", True), 4: ("underline", True),
    7: ("inverse", True), 22: ("bold", False), 23: ("italic", False),
    24: ("underline", False), 27: ("inverse", False),
}


class Screen:
    """A grid of cols x rows cells with a cursor. feed() takes the bytes a
    program wrote, in pieces of any size (a UTF-8 character or an escape
    sequence may be split between two pieces)."""

    def __init__(self, cols, rows):
        self.cols, self.rows = cols, rows
        self.grid = [self._blank_row() for _ in range(rows)]
        self.row = self.col = 0
        self.style = DEFAULT
        self.wrap_pending = False  # the cursor sits past the last column
        self.saved = (0, 0)
        self._decoder = codecs.getincrementaldecoder("utf-8")("replace")
        self._state = self._ground
        self._params = ""

    def feed(self, data, on_frame=None):
        """ON_FRAME, if given, gets a snapshot() whenever the program starts
        to redraw (a \\r or an escape sequence after plain text): the moments
        at which a terminal shows one of its states whole."""
        for char in self._decoder.decode(data):
            if on_frame and self._state == self._ground and char in "\r\x1b":
                on_frame(self.snapshot())
            self._state(char)

    def snapshot(self):
        """The cells as they stand, as rows of Cells that later output does
        not change."""
        return tuple(tuple(row) for row in self.grid)

    def text_lines(self):
        """The screen as text, trailing blanks and blank last rows dropped."""
        return text_lines(self.grid)

    def used_rows(self):
        return len(self.text_lines())

    # Parser states: each takes one character.

    def _ground(self, char):
        if char == "\x1b":
            self._state = self._escape
        elif char < " " or char == "\x7f":
            self._control(char)
        else:
            self._put(char)

    def _escape(self, char):
        self._state = self._ground
        if char == "[":
            self._params = ""
            self._state = self._csi
        elif char == "]":
            self._state = self._osc
        elif char in "()*+":
            self._state = self._charset
        elif char == "7":
            self.saved = (self.row, self.col)
        elif char == "8":
            self.row, self.col = self.saved
            self.wrap_pending = False
        elif char == "M":
            self._reverse_index()
        elif char == "c":
            self.__init__(self.cols, self.rows)

    def _charset(self, _char):
        self._state = self._ground

    def _osc(self, char):
        # A title or similar: ends at BEL or ESC \ and is not drawn.
        if char == "\x07":
            self._state = self._ground
        elif char == "\x1b":
            self._state = self._escape

    def _csi(self, char):
        if "\x20" <= char <= "\x3f":
            self._params += char
        else:
            self._state = self._ground
            if not self._params.startswith(("?", ">", "<", "=")):
                self._command(char, self._numbers())

    def _numbers(self):
        return [int(part) if part.isdigit() else 0
                for part in self._params.replace(":", ";").split(";")]

    # What the characters do.

    def _control(self, char):
        if char == "\r":
            self.col = 0
            self.wrap_pending = False
        elif char in "\n\x0b\x0c":
            self._line_feed()
        elif char == "\b":
            self.col = max(0, self.col - 1)
            self.wrap_pending = False
        elif char == "\t":
            self.col = min(self.cols - 1, (self.col // 8 + 1) * 8)

    def _put(self, char):
        if self.wrap_pending:
            self.col = 0
            self._line_feed()
        self.grid[self.row][self.col] = Cell(char, self.style)
        if self.col == self.cols - 1:
            self.wrap_pending = True
        else:
            self.col += 1

    def _line_feed(self):
        self.wrap_pending = False
        if self.row == self.rows - 1:
            self.grid.pop(0)
            self.grid.append(self._blank_row())
        else:
            self.row += 1

    def _reverse_index(self):
        if self.row == 0:
            self.grid.pop()
            self.grid.insert(0, self._blank_row())
        else:
            self.row -= 1

    def _command(self, final, numbers):
        count = max(1, numbers[0])
        moves = {
            "A": lambda: self._move_to(self.row - count, self.col),
            "B": lambda: self._move_to(self.row + count, self.col),
            "C": lambda: self._move_to(self.row, self.col + count),
            "D": lambda: self._move_to(self.row, self.col - count),
            "E": lambda: self._move_to(self.row + count, 0),
            "F": lambda: self._move_to(self.row - count, 0),
            "G": lambda: self._move_to(self.row, count - 1),
            "d": lambda: self._move_to(count - 1, self.col),
            "H": lambda: self._move_to(count - 1, self._second(numbers) - 1),
            "f": lambda: self._move_to(count - 1, self._second(numbers) - 1),
            "J": lambda: self._erase_display(numbers[0]),
            "K": lambda: self._erase_line(numbers[0]),
            "m": lambda: self._select_graphic_rendition(numbers),
            "s": lambda: setattr(self, "saved", (self.row, self.col)),
            "u": lambda: self._move_to(*self.saved),
        }
        if final in moves:
            moves[final]()

    @staticmethod
    def _second(numbers):
        return max(1, numbers[1]) if len(numbers) > 1 else 1

    def _move_to(self, row, col):
        self.row = min(max(row, 0), self.rows - 1)
        self.col = min(max(col, 0), self.cols - 1)
        self.wrap_pending = False

    def _erase_line(self, mode, row=None):
        row = self.row if row is None else row
        start, end = {0: (self.col, self.cols), 1: (0, self.col + 1)}.get(mode, (0, self.cols))
        erased = self._erased()
        for col in range(start, end):
            self.grid[row][col] = erased

    def _erase_display(self, mode):
        if mode == 0:
            self._erase_line(0)
            rows = range(self.row + 1, self.rows)
        elif mode == 1:
            self._erase_line(1)
            rows = range(0, self.row)
        else:
            rows = range(self.rows)
        for row in rows:
            self._erase_line(2, row)

    def _erased(self):
        # Erased cells take the current background, as xterm does.
        return Cell(" ", Style(bg=self.style.bg)) if self.style.bg is not None else BLANK

    def _select_graphic_rendition(self, numbers):
        style, index = self.style, 0
        while index < len(numbers):
            code = numbers[index]
            if code == 0:
                style = DEFAULT
            elif code in _FLAGS:
                name, value = _FLAGS[code]
                style = replace(style, **{name: value})
                if code == 22:
                    style = replace(style, dim=False)
            elif 30 <= code <= 37 or 90 <= code <= 97:
                style = replace(style, fg=code - 30 if code < 90 else code - 82)
            elif 40 <= code <= 47 or 100 <= code <= 107:
                style = replace(style, bg=code - 40 if code < 100 else code - 92)
            elif code == 39:
                style = replace(style, fg=None)
            elif code == 49:
                style = replace(style, bg=None)
            elif code in (38, 48):
                colour, index = _extended_colour(numbers, index)
                style = replace(style, **{"fg" if code == 38 else "bg": colour})
            index += 1
        self.style = style

    def _blank_row(self):
        return [BLANK] * self.cols


def _extended_colour(numbers, index):
    """The colour of `38;5;N` or `38;2;R;G;B` starting at numbers[index],
    and the index of its last number."""
    kind = numbers[index + 1] if index + 1 < len(numbers) else None
    if kind == 5 and index + 2 < len(numbers):
        return numbers[index + 2] % 256, index + 2
    if kind == 2 and index + 4 < len(numbers):
        return tuple(n % 256 for n in numbers[index + 2:index + 5]), index + 4
    return None, len(numbers)


def text_lines(grid):
    """The rows of GRID as text, trailing blanks and blank last rows dropped."""
    lines = ["".join(cell.char for cell in row).rstrip() for row in grid]
    while lines and not lines[-1]:
        lines.pop()
    return lines
