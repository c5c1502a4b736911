// SPDX-License-Identifier: Apache-2.0
#pragma once
// What SIGINT and SIGTERM do while corvane-cli flashes a camera.
//
// Before the download starts nothing has reached the camera, so either
// signal ends the program at once (exit 130 or 143) with a line saying so.
// Once it started, stopping leaves an unverified image: the first SIGINT only
// says so and the run goes on; a second SIGINT, or a SIGTERM, asks the run to
// stop. The stop takes effect at the next transfer (a framing step boundary):
// from then on the bus refuses every transfer, so the run fails through its
// ordinary path, which releases the camera; no kit call is cut short. The
// stop itself is fleet::StopRequest's; a signal that comes while a
// fleet::UninterruptedStep lives is handled when the step is over.
#include <csignal>
#include <string>

#include "flash/flash_stage.h"

namespace corvane::cli {

class FlashInterruption {
 public:
  // Installs the handlers; only one may exist at a time.
  FlashInterruption();
  ~FlashInterruption();  // restores the handlers that were there before
  FlashInterruption(const FlashInterruption&) = delete;
  FlashInterruption& operator=(const FlashInterruption&) = delete;

  // The run reached `stage`; from Downloading on, signals no longer end the
  // program at once. A stage before Downloading (a station with no camera
  // being written) also forgets the Ctrl-C that only warned.
  static void Entered(FlashStage stage);

  // The line a signal that ends the program at once writes on stderr (a
  // string that lives as long as the program); by default it says that
  // nothing was written to the camera.
  static void SetAtOnceLine(const char* line);
  // The lines such a signal also writes on stdout (for --json), one for
  // SIGINT and one for SIGTERM, each living as long as the program; none
  // by default.
  static void SetAtOnceOutput(const char* onSigint, const char* onSigterm);
  // The signal that asked the run to stop, whether or not a transfer was
  // refused since; 0 while none did.
  static int StopAsked();

  // The signal that stopped the run (SIGINT or SIGTERM); 0 when the run was
  // not stopped, also when a stop was asked for after its last transfer.
  static int StopSignal();
  // What the stop left the camera with, e.g. "download incomplete".
  static std::string StateLeft();
};

// What a stop in `stage` leaves the camera with, e.g. "download incomplete".
std::string StateLeftIn(FlashStage stage);
// The exit code of a run ended by `signal`: 128 + its number.
int InterruptedExitCode(int signal);

}  // namespace corvane::cli
