// SPDX-License-Identifier: Apache-2.0
#pragma once
// The longer texts of corvane-cli's --help.
namespace corvane::cli {

// What keeps a camera from being opened differs: a udev rule on Linux, on
// Windows another program holding it or its driver.
#ifdef _WIN32
#define CORVANE_NO_ACCESS_EXIT_LINE                                                 \
  "  77  a camera is attached but may not be opened (another program has it open, " \
  "or its driver is not installed: see README);\n"                                  \
  "      driver install/remove not run as administrator"
#define CORVANE_CONSOLE_EVENTS_LINE \
  "\n  Ctrl-Break, closing the console window, logoff and shutdown act as SIGTERM."
#else
#define CORVANE_NO_ACCESS_EXIT_LINE \
  "  77  a camera is attached but may not be opened (see the udev rule in README)"
#define CORVANE_CONSOLE_EVENTS_LINE ""
#endif

inline constexpr const char* kPortHelp =
    "Only a camera on this USB port path, as list shows it (e.g. 1-4.2): the bus number and the "
    "chain of hub ports down to the camera, as libusb reports them (on Windows too); repeatable";

inline constexpr const char* kExitCodesText = R"(Exit codes:
  0   done: the image is intact, the camera is updated and verified (or held it already)
  64  the command line is wrong, or names no single camera (several attached)
  65  the image is unfit: empty, no marker, bad checksum, other family, sealed already;
      a history of a newer Corvane or none at all, an --import line that is no run
  66  the input file cannot be opened or read (missing, unreadable, a directory)
  68  no camera with the given deviceNumber is attached
  69  no camera is attached, or USB cannot be used; driver install/remove off Windows
  70  internal error
  71  not enough memory
  73  an output (seal's or read's OUT, --capture, --log, history --import's FILE,
      the --serve page) cannot be created
  74  the camera's flash does not read back as the file
  75  output was lost: stdout, stderr or the --capture file could not be written
  76  the camera did not answer as it should
)" CORVANE_NO_ACCESS_EXIT_LINE R"(
  78  flash --wait: no camera was plugged in within its SECONDS
  130 a flash stopped by SIGINT (Ctrl-C); 143 by SIGTERM (see flash --help))";

inline constexpr const char* kIfDifferentHelp =
    "Read each camera's flash first and write only one that differs from the image; a camera "
    "that holds it already ends at once, with nothing written (exit 0)";

inline constexpr const char* kSimulateHelp = R"(Use virtual cameras instead of USB. CAMERAS is a
comma-separated list of deviceNumber:family[:SETTING]..., e.g. 7:2,9:0:step=64:prog=3000,
with the settings step=N (step size), prog=MS (programming time), tag=N (linkTag),
cap=BYTES (flash capacity, K, M or G suffix; default 64M),
flip=OFFSET (a flash byte that reads back inverted), done=N (the camera answers N
percent instead of 100 once programmed), holds=FILE (the flash holds
FILE's bytes before any download), port=PATH (where it sits, e.g. 1-4.2; the Nth
camera of the list at 1-N by default), refuse (the download is refused),
mute (no answer to the identity requests at arrival), late=SECONDS (each identity
request answered only after SECONDS of clock time),
leave=info|download|status|readback (unplugged when that command arrives) or
leave=MS (unplugged MS ms after it was plugged in), arrive=MS (plugged in MS ms after
the start), replug=MS (plugged in again MS ms after it left); these times are real time.
Without a value: one camera of each family (1:0,2:1,3:2); "none": no camera.)";

inline constexpr const char* kInterruptionText = R"(Interruption (Ctrl-C, SIGTERM):
  before the download starts, the run ends at once (exit 130, or 143 for
  SIGTERM): nothing was written to the camera. Once the download started, a
  first Ctrl-C only warns and the update goes on; a second Ctrl-C or a SIGTERM
  stops it before the next transfer, releases the camera and says what it was
  left with: "download incomplete", "programming not finished" or "not
  verified" (exit 130 or 143). Flash the camera again before using it.)" CORVANE_CONSOLE_EVENTS_LINE;

}  // namespace corvane::cli
