# SPDX-License-Identifier: Apache-2.0
"""PYTHONPATH=scripts python3 -m terminal_picture [--cols N] [--rows N] [--shown TEXT]
[--exit CODE] [--title TEXT] [--frames N] OUT.svg -- COMMAND...: runs COMMAND in a
pseudo-terminal and writes the screen it leaves, under a prompt line showing
TEXT (by default the command), to OUT.svg; with --frames, an animation that
plays up to N states of the run before it shows that screen. Fails when
COMMAND ends with another exit code than CODE (0 unless given), so that a
picture of a broken run is not kept."""

import argparse
import shlex
import sys

from terminal_picture.frames import frames_of
from terminal_picture.record import record
from terminal_picture.screen import Screen
from terminal_picture.svg import render

# The prompt in bold green, as a shell would colour it.
PROMPT = "\x1b[1;32m$\x1b[0m "


def picture(argv, cols, rows, shown, title, frames):
    """The SVG of ARGV's screen (an animation of up to FRAMES states when
    FRAMES is not 0), its exit code and the screen."""
    output, status = record(argv, cols, rows)
    screen = Screen(cols, rows)
    screen.feed((PROMPT + shown + "\r\n").encode())
    played = frames_of(screen, output, frames) if frames else ()
    if not frames:
        screen.feed(output)
    return render(screen, title, played), status, screen


def main():
    parser = argparse.ArgumentParser(prog="terminal_picture")
    parser.add_argument("--cols", type=int, default=100)
    parser.add_argument("--rows", type=int, default=30)
    parser.add_argument("--shown", help="the command line shown at the prompt")
    parser.add_argument("--exit", type=int, default=0, dest="expected")
    parser.add_argument("--title", default="terminal", help="the window's title")
    parser.add_argument("--frames", type=int, default=0,
                        help="play up to this many states of the run before the last screen")
    parser.add_argument("out")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command to run")
    shown = args.shown or shlex.join(command)
    svg, status, screen = picture(command, args.cols, args.rows, shown, args.title, args.frames)
    if status != args.expected:
        print("\n".join(screen.text_lines()), file=sys.stderr)
        sys.exit("terminal_picture: %s ended with %d, not %d; %s not written"
                 % (shown, status, args.expected, args.out))
    with open(args.out, "w", encoding="utf-8") as file:
        file.write(svg)


if __name__ == "__main__":
    main()
