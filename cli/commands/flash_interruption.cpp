// SPDX-License-Identifier: Apache-2.0
#include "cli/commands/flash_interruption.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

#include "flash/run_stop.h"
#include "fleet/stop_request.h"
#include "platform/process/interruption_handlers.h"

namespace corvane::cli {
namespace {

// Splits the handling of a stop signal by whether a camera is being written. Before that, the
// handler writes texts set beforehand and ends the program; after it, the handler only warns or
// records the request, which the flash code learns of through the stop check. The constructor and
// destructor put handlers and check in place and take them away again.
constexpr const char* kNothingWritten =
    "corvane-cli: interrupted before the download: nothing was written to the camera\n";

// Atomic because the handler may read them at any moment. Only the pointer is swapped, so the text
// behind it must stay alive.
std::atomic<const char*> atOnceLine{kNothingWritten};
std::atomic<const char*> atOnceSigintOutput{nullptr};
std::atomic<const char*> atOnceSigtermOutput{nullptr};

void Write(int descriptor, const char* text) {
  // Only write(2) here: this runs in a signal handler.
  const ssize_t ignored = ::write(descriptor, text, std::strlen(text));
  (void)ignored;
}

void Say(const char* text) {
  Write(STDERR_FILENO, text);
}

extern "C" void OnInterruption(int signal) {
  if (fleet::UninterruptedStep::Holds(signal)) return;
  if (!fleet::StopRequest::Writing()) {
    const char* output = (signal == SIGINT ? atOnceSigintOutput : atOnceSigtermOutput).load();
    if (output != nullptr) Write(STDOUT_FILENO, output);
    Say(atOnceLine.load());
    EndAtOnce(InterruptedExitCode(signal));
  }
  // Only a SIGINT can be answered with the warning: a SIGTERM goes straight to Ask, as does a
  // SIGINT once FirstWarning is false.
  if (signal == SIGINT && fleet::StopRequest::FirstWarning()) {
    Say("corvane-cli: an update is in progress; stopping now leaves the camera with an "
        "unverified image. Press Ctrl-C again to stop anyway.\n");
    return;
  }
  fleet::StopRequest::Ask(signal);
}

}  // namespace

FlashInterruption::FlashInterruption() {
  // Clears an earlier run's stop before the handlers go in, so that a new signal is not wiped out.
  fleet::StopRequest::Reset();
  fleet::UninterruptedStep::SetHandler(OnInterruption);
  InstallInterruptionHandlers(OnInterruption);
  SetStopCheck([] { return StopSignal() != 0; });
}

FlashInterruption::~FlashInterruption() {
  SetStopCheck(nullptr);
  RestoreInterruptionHandlers();
  fleet::UninterruptedStep::SetHandler(nullptr);
  // Reset only once the handlers are gone: what the handler writes may be
  // prepared before they are installed, so that no signal finds it missing.
  atOnceLine = kNothingWritten;
  atOnceSigintOutput = nullptr;
  atOnceSigtermOutput = nullptr;
}

void FlashInterruption::Entered(FlashStage stage) {
  fleet::StopRequest::Entered(stage);
}

void FlashInterruption::SetAtOnceLine(const char* line) {
  atOnceLine = line;
}

void FlashInterruption::SetAtOnceOutput(const char* onSigint, const char* onSigterm) {
  atOnceSigintOutput = onSigint;
  atOnceSigtermOutput = onSigterm;
}

int FlashInterruption::StopAsked() {
  return fleet::StopRequest::Asked();
}

int FlashInterruption::StopSignal() {
  return fleet::StopRequest::InEffect();
}

std::string FlashInterruption::StateLeft() {
  return StateLeftIn(fleet::StopRequest::StoppedIn().value_or(FlashStage::Opening));
}

std::string StateLeftIn(FlashStage stage) {
  // Relies on the order of FlashStage: a stage added before Downloading counts as one where
  // nothing was written.
  if (stage < FlashStage::Downloading) return "nothing written";
  switch (stage) {
    case FlashStage::Downloading:
      return "download incomplete";
    case FlashStage::Programming:
      return "programming not finished";
    default:
      return "not verified";
  }
}

int InterruptedExitCode(int signal) {
  // SIGINT is 2 and gives 130; SIGTERM is 15 and gives 143.
  return 128 + signal;
}

}  // namespace corvane::cli
