// SPDX-License-Identifier: Apache-2.0
#include "cli/flash_interruption.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

#include "flash/run_stop.h"
#include "platform/interruption_handlers.h"

namespace corvane::cli {
namespace {

// Decides what SIGINT and SIGTERM do to a flash. Before the download the handler ends the process
// at once; from then on it only records the signal, and RefuseTransfer makes the run's next
// transfer fail, so that the run ends through its normal failure path. Handler and runs share the
// atomics below, one set for the process, which each new FlashInterruption resets.
constexpr int kNoStage = -1;
constexpr const char* kNothingWritten =
    "corvane-cli: interrupted before the download: nothing was written to the camera\n";

std::atomic<int> currentStage{kNoStage};
std::atomic<int> interruptCount{0};
std::atomic<int> stopSignal{0};           // asked for
std::atomic<int> stoppedStage{kNoStage};  // in effect: the stage of the first refusal
std::atomic<const char*> atOnceLine{kNothingWritten};
std::atomic<const char*> atOnceSigintOutput{nullptr};
std::atomic<const char*> atOnceSigtermOutput{nullptr};
std::atomic<bool> deferring{false};
std::atomic<int> deferredSignal{0};

void Write(int descriptor, const char* text) {
  // Only write(2) here: this runs in a signal handler.
  const ssize_t ignored = ::write(descriptor, text, std::strlen(text));
  (void)ignored;
}

void Say(const char* text) {
  Write(STDERR_FILENO, text);
}

extern "C" void OnInterruption(int signal) {
  if (deferring.load()) {
    deferredSignal = signal;
    return;
  }
  if (currentStage.load() < static_cast<int>(FlashStage::Downloading)) {
    const char* output = (signal == SIGINT ? atOnceSigintOutput : atOnceSigtermOutput).load();
    if (output != nullptr) Write(STDOUT_FILENO, output);
    Say(atOnceLine.load());
    EndAtOnce(InterruptedExitCode(signal));
  }
  if (signal == SIGINT && interruptCount.fetch_add(1) == 0) {
    Say("corvane-cli: an update is in progress; stopping now leaves the camera with an "
        "unverified image. Press Ctrl-C again to stop anyway.\n");
    return;
  }
  int none = 0;
  stopSignal.compare_exchange_strong(none, signal);
}

}  // namespace

FlashInterruption::FlashInterruption() {
  currentStage = kNoStage;
  interruptCount = 0;
  stopSignal = 0;
  stoppedStage = kNoStage;
  deferring = false;
  deferredSignal = 0;
  InstallInterruptionHandlers(OnInterruption);
  SetStopCheck([] { return StopSignal() != 0; });
}

FlashInterruption::~FlashInterruption() {
  SetStopCheck(nullptr);
  RestoreInterruptionHandlers();
  // Reset only once the handlers are gone: what the handler writes may be
  // prepared before they are installed, so that no signal finds it missing.
  atOnceLine = kNothingWritten;
  atOnceSigintOutput = nullptr;
  atOnceSigtermOutput = nullptr;
}

void FlashInterruption::Entered(FlashStage stage) {
  currentStage = static_cast<int>(stage);
  // Nothing is being written any more: a warning given for an earlier write
  // (a station's last camera) must not make the next write's first Ctrl-C
  // act as its second.
  if (stage < FlashStage::Downloading) interruptCount = 0;
}

bool FlashInterruption::RefuseTransfer() {
  if (stopSignal.load() == 0) return false;
  int none = kNoStage;
  // Keeps the stage of the first refusal, even if the current stage changes before StateLeft is
  // asked.
  stoppedStage.compare_exchange_strong(none, currentStage.load());
  return true;
}

void FlashInterruption::SetAtOnceLine(const char* line) {
  // Only the pointer is kept, so the text must outlive its use by the handler.
  atOnceLine = line;
}

void FlashInterruption::SetAtOnceOutput(const char* onSigint, const char* onSigterm) {
  atOnceSigintOutput = onSigint;
  atOnceSigtermOutput = onSigterm;
}

FlashInterruption::Deferral::Deferral() {
  deferring = true;
}

FlashInterruption::Deferral::~Deferral() {
  deferring = false;
  if (const int signal = deferredSignal.exchange(0)) OnInterruption(signal);
}

int FlashInterruption::StopAsked() {
  return stopSignal.load();
}

int FlashInterruption::StopSignal() {
  // A signal that refused no transfer gives 0, as it stopped nothing.
  return stoppedStage.load() == kNoStage ? 0 : stopSignal.load();
}

std::string FlashInterruption::StateLeft() {
  return StateLeftIn(static_cast<FlashStage>(stoppedStage.load()));
}

std::string StateLeftIn(FlashStage stage) {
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
  // The shells' convention: SIGINT (2) gives 130, SIGTERM (15) gives 143.
  return 128 + signal;
}

}  // namespace corvane::cli
