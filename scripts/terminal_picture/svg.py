# SPDX-License-Identifier: Apache-2.0
"""Draws a Screen as an SVG picture of a terminal window: a monospace grid
where every run of cells in one style is a <text> at its column, colours
and bold as attributes, backgrounds as rectangles. The same screen always
gives the same bytes."""

from xml.sax.saxutils import escape

from terminal_picture.screen import text_lines

FONT_SIZE = 14
CELL_WIDTH = 8.43  # DejaVu Sans Mono's advance at 14 px; textLength holds others to it
LINE_HEIGHT = 18
PADDING = 14
TITLE_BAR = 28
FRAME_SECONDS = 0.08
HOLD_SECONDS = 4
FONTS = "'DejaVu Sans Mono', 'Menlo', 'Consolas', 'Liberation Mono', monospace"

FOREGROUND = "#d8dee4"
BACKGROUND = "#1d2127"
# The 16 ANSI colours (normal, then bright), tuned for a dark background.
ANSI = [
    "#545d68", "#e5534b", "#57ab5a", "#c69026", "#539bf5", "#b083f0", "#39c5cf", "#d8dee4",
    "#636e7b", "#ff938a", "#6bc46d", "#daaa3f", "#6cb6ff", "#dcbdfb", "#56d4dd", "#ffffff",
]


def colour(value, default):
    """The SVG colour of a Style colour: palette index, (r, g, b) or None."""
    if value is None:
        return default
    if isinstance(value, tuple):
        return "#%02x%02x%02x" % value
    if value < 16:
        return ANSI[value]
    if value < 232:  # the 6x6x6 cube
        levels = [0, 95, 135, 175, 215, 255]
        value -= 16
        return "#%02x%02x%02x" % (levels[value // 36], levels[value // 6 % 6], levels[value % 6])
    grey = 8 + (value - 232) * 10
    return "#%02x%02x%02x" % (grey, grey, grey)


def _colours_of(style):
    fg, bg = style.fg, style.bg
    if style.bold and isinstance(fg, int) and fg < 8:
        fg += 8  # bold brightens the eight normal colours, as most terminals do
    fg, bg = colour(fg, FOREGROUND), colour(bg, None)
    if style.inverse:
        fg, bg = bg or BACKGROUND, fg
    return fg, bg


def _runs(row):
    """(start column, text, style) for each stretch of one style."""
    runs, start = [], 0
    for col in range(1, len(row) + 1):
        if col == len(row) or row[col].style != row[start].style:
            runs.append((start, "".join(cell.char for cell in row[start:col]), row[start].style))
            start = col
    return runs


def _x(col):
    return "%.2f" % (PADDING + col * CELL_WIDTH)


def _background(start, text, y, bg):
    return ('<rect x="%s" y="%d" width="%.2f" height="%d" fill="%s"/>'
            % (_x(start), y - LINE_HEIGHT + 4, len(text) * CELL_WIDTH, LINE_HEIGHT, bg))


def _text(start, text, y, style, fg):
    # Leading and trailing blanks only move or end the text.
    stripped = text.lstrip(" ")
    start += len(text) - len(stripped)
    stripped = stripped.rstrip(" ")
    if not stripped:
        return None
    # Browsers honour xml:space only on the text itself, not inherited.
    attributes = ['xml:space="preserve"', 'x="%s"' % _x(start), 'y="%d"' % y, 'fill="%s"' % fg,
                  'textLength="%.2f"' % (len(stripped) * CELL_WIDTH),
                  'lengthAdjust="spacingAndGlyphs"']
    if style.bold:
        attributes.append('font-weight="bold"')
    if style.dim:
        attributes.append('opacity="0.6"')
    if style.italic:
        attributes.append('font-style="italic"')
    if style.underline:
        attributes.append('text-decoration="underline"')
    return "<text %s>%s</text>" % (" ".join(attributes), escape(stripped))


def _row_elements(row, y):
    elements = []
    for start, text, style in _runs(row):
        fg, bg = _colours_of(style)
        if bg is not None:
            elements.append(_background(start, text, y, bg))
        element = _text(start, text, y, style, fg)
        if element:
            elements.append(element)
    return elements


def _y(index):
    return TITLE_BAR + PADDING + (index + 1) * LINE_HEIGHT - 4


def _row_cover(index, width):
    """An opaque strip over row INDEX, so that a frame hides what lies below."""
    return '<rect x="0" y="%d" width="%.0f" height="%d" fill="%s"/>' % (
        _y(index) - LINE_HEIGHT + 4, width, LINE_HEIGHT, BACKGROUND)


def _frame(grid, final, rows, width, delay):
    """One frame of the animation: only the rows in which it differs from
    the final screen, each over a strip that hides the final row."""
    elements = []
    for index in range(rows):
        if grid[index] != final[index]:
            elements.append(_row_cover(index, width))
            elements.extend(_row_elements(grid[index], _y(index)))
    return '<g class="frame" style="animation-delay:%.2fs">\n%s\n</g>' % (
        delay, "\n".join(elements))


def _animation(frames, final, rows, width):
    """The frames drawn over the final screen, each visible for
    FRAME_SECONDS in turn, then the final screen alone for HOLD_SECONDS, in
    a loop. A viewer that does not animate hides them all."""
    played = frames[:-1] if frames and frames[-1] == final else frames
    if not played:
        return []
    period = len(played) * FRAME_SECONDS + HOLD_SECONDS
    shown = 100 * FRAME_SECONDS / period
    out = ["<style>",
           ".frame { visibility: hidden; animation: frame %.2fs step-end infinite; }" % period,
           "@keyframes frame { 0%% { visibility: visible; } %.3f%% { visibility: hidden; } }"
           % shown,
           "</style>"]
    for index, grid in enumerate(played):
        out.append(_frame(grid, final, rows, width, index * FRAME_SECONDS))
    return out


def render(screen, title="", frames=()):
    """The SVG document of the screen's used rows, full width, in a window
    frame with TITLE in its title bar. Given FRAMES (snapshots of the screen
    as the program ran, see frames.py), it plays them before it shows the
    final screen."""
    final = screen.snapshot()
    rows = max(1, *(len(text_lines(grid)) for grid in (final, *frames)))
    width = 2 * PADDING + screen.cols * CELL_WIDTH
    height = TITLE_BAR + 2 * PADDING + rows * LINE_HEIGHT
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- SPDX-License-Identifier: Apache-2.0 -->",
        '<svg xmlns="http://www.w3.org/2000/svg" width="%.0f" height="%d" viewBox="0 0 %.0f %d">'
        % (width, height, width, height),
        "<title>%s</title>" % escape(title),
        '<rect width="100%%" height="100%%" rx="8" fill="%s"/>' % BACKGROUND,
        '<rect width="100%%" height="%d" rx="8" fill="#2d333b"/>' % TITLE_BAR,
        '<rect y="%d" width="100%%" height="8" fill="%s"/>' % (TITLE_BAR - 8, BACKGROUND),
    ]
    for index, dot in enumerate(("#e5534b", "#c69026", "#57ab5a")):
        out.append('<circle cx="%d" cy="%d" r="6" fill="%s"/>'
                   % (PADDING + 6 + index * 20, TITLE_BAR // 2, dot))
    out.append('<text x="50%%" y="%d" text-anchor="middle" font-family="%s" font-size="12" '
               'fill="#909dab">%s</text>' % (TITLE_BAR // 2 + 4, FONTS, escape(title)))
    out.append('<g font-family="%s" font-size="%d">' % (FONTS, FONT_SIZE))
    for index in range(rows):
        out.extend(_row_elements(final[index], _y(index)))
    out.extend(_animation(list(frames), final, rows, width))
    out.append("</g>")
    out.append("</svg>")
    return "\n".join(out) + "\n"
