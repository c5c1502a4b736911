# SPDX-License-Identifier: Apache-2.0
"""The states a terminal showed while a program ran, for an animation: the
screen at each moment the program started to redraw, thinned out to a few
frames, the last one the screen the program left.

A stretch of states with the same number of lines (one stage's bar being
redrawn) keeps a share of the frames by its length, but at least a few, so
that a short phase between two long ones is still seen."""

from itertools import groupby

from terminal_picture.screen import text_lines

AT_LEAST = 3  # frames kept of each stretch that has them


def frames_of(screen, output, count):
    """About COUNT snapshots of SCREEN as OUTPUT is fed to it, in order,
    without two equal ones in a row; the last is the final screen."""
    shown = []

    def keep(snapshot):
        if not shown or shown[-1] != snapshot:
            shown.append(snapshot)

    screen.feed(output, keep)
    keep(screen.snapshot())
    if len(shown) <= count:
        return shown
    stretches = [list(states) for _, states in groupby(shown, lambda s: len(text_lines(s)))]
    frames = []
    for states in stretches:
        share = max(min(len(states), AT_LEAST), round(count * len(states) / len(shown)))
        frames.extend(_evenly(states, share))
    return frames


def _evenly(states, count):
    """COUNT of STATES, evenly spread, the last among them."""
    if count == 1:
        return states[-1:]
    last = len(states) - 1
    return [states[round(index * last / (count - 1))] for index in range(count)]
