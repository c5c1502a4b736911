# SPDX-License-Identifier: Apache-2.0
"""The states a terminal showed while a program ran, for an animation: the
screen at each moment the program started to redraw, evenly thinned out to
a few frames, the last one the screen the program left."""


def frames_of(screen, output, count):
    """At most COUNT (at least 2) snapshots of SCREEN as OUTPUT is fed to it,
    in order, without two equal ones in a row; the last is the final screen."""
    shown = []

    def keep(snapshot):
        if not shown or shown[-1] != snapshot:
            shown.append(snapshot)

    screen.feed(output, keep)
    keep(screen.snapshot())
    if len(shown) <= count:
        return shown
    last = len(shown) - 1
    return [shown[round(index * last / (count - 1))] for index in range(count)]
