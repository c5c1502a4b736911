# SPDX-License-Identifier: Apache-2.0
"""PYTHONPATH=scripts python3 -m terminal_picture [--cols N] [--rows N] [--shown TEXT]
[--exit CODE] [--title TEXT] [--frames N] [--interrupt-on REGEX] [--limit SECONDS]
OUT.svg -- COMMAND...: runs COMMAND in a pseudo-terminal (typing Ctrl-C into
it once the output matches REGEX) and writes the screen it leaves, under a
prompt line showing TEXT (by default the command), to OUT.svg; with
--frames, an animation that plays up to N states of the run before it shows
that screen. Fails when COMMAND ends with another exit code than CODE (0
unless given; 128+N for a signal N, as shells say) or outlasts the limit, so
that a picture of a broken run is not kept."""

import argparse
import shlex
import sys

from terminal_picture.frames import frames_of
from terminal_picture.record import TimedOut, record
from terminal_picture.screen import Screen
from terminal_picture.svg import render

# The prompt in bold green, as a shell would colour it.
PROMPT = "\x1b[1;32m$\x1b[0m "


def picture(argv, args, shown):
    """The SVG of ARGV's screen (an animation of up to args.frames states
    when that is not 0), its exit code and the screen."""
    cols, rows, frames = args.cols, args.rows, args.frames
    output, status = record(argv, cols, rows, interrupt_on=args.interrupt_on, limit=args.limit)
    screen = Screen(cols, rows)
    screen.feed((PROMPT + shown + "\r\n").encode())
    played = frames_of(screen, output, frames) if frames else ()
    if not frames:
        screen.feed(output)
    return render(screen, args.title, played), status, screen


def main():
    parser = argparse.ArgumentParser(prog="terminal_picture")
    parser.add_argument("--cols", type=int, default=100)
    parser.add_argument("--rows", type=int, default=30)
    parser.add_argument("--shown", help="the command line shown at the prompt")
    parser.add_argument("--exit", type=int, default=0, dest="expected")
    parser.add_argument("--title", default="terminal", help="the window's title")
    parser.add_argument("--frames", type=int, default=0,
                        help="play up to this many states of the run before the last screen")
    parser.add_argument("--interrupt-on", metavar="REGEX",
                        help="type Ctrl-C once the output matches REGEX")
    parser.add_argument("--limit", type=float, default=120,
                        help="seconds after which the command is killed and nothing written")
    parser.add_argument("out")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command to run")
    shown = args.shown or shlex.join(command)
    try:
        svg, status, screen = picture(command, args, shown)
    except TimedOut as error:
        sys.exit("terminal_picture: %s; %s not written" % (error, args.out))
    if status != args.expected:
        print("\n".join(screen.text_lines()), file=sys.stderr)
        sys.exit("terminal_picture: %s ended with %d, not %d; %s not written"
                 % (shown, status, args.expected, args.out))
    with open(args.out, "w", encoding="utf-8") as file:
        file.write(svg)


if __name__ == "__main__":
    main()
