// SPDX-License-Identifier: Apache-2.0
#include "fleet/stop_request.h"

#include <atomic>

namespace corvane::fleet {
namespace {

// Keeps the stop request and the stage of the flash in process-wide atomics, which signal handlers
// and run threads share without a lock. Ask records a cause, RefuseTransfer turns it into a
// refusal and notes the stage, and InEffect and StoppedIn read that back. UninterruptedStep is the
// other half: Holds stores a cause while a step lives, and the step's end hands it to the handler.
constexpr int kNoStage = -1;

std::atomic<int> currentStage{kNoStage};
std::atomic<bool> warned{false};
std::atomic<int> askedCause{0};
std::atomic<int> stoppedStage{kNoStage};  // in effect: the stage of the first refusal
std::atomic<UninterruptedStep::Handler> waitingHandler{nullptr};
std::atomic<bool> holding{false};
std::atomic<int> heldCause{0};

}  // namespace

void StopRequest::Reset() {
  currentStage = kNoStage;
  warned = false;
  askedCause = 0;
  stoppedStage = kNoStage;
  holding = false;
  heldCause = 0;
}

void StopRequest::Ask(int cause) {
  // Only an exchange from 0 succeeds: asked with 2 and then with 15, the cause stays 2.
  int none = 0;
  askedCause.compare_exchange_strong(none, cause);
}

int StopRequest::Asked() {
  return askedCause.load();
}

void StopRequest::Entered(FlashStage stage) {
  currentStage = static_cast<int>(stage);
  // A warning given for an earlier write (a station's last camera) must not
  // make the next write's first interruption act as its second.
  if (stage < FlashStage::Downloading) warned = false;
}

bool StopRequest::Writing() {
  return currentStage.load() >= static_cast<int>(FlashStage::Downloading);
}

bool StopRequest::FirstWarning() {
  // The exchange lets just one of two simultaneous callers find the flag unset.
  return !warned.exchange(true);
}

bool StopRequest::RefuseTransfer() {
  if (askedCause.load() == 0) return false;
  int none = kNoStage;
  stoppedStage.compare_exchange_strong(none, currentStage.load());
  return true;
}

int StopRequest::InEffect() {
  return stoppedStage.load() == kNoStage ? 0 : askedCause.load();
}

std::optional<FlashStage> StopRequest::StoppedIn() {
  const int stage = stoppedStage.load();
  if (stage == kNoStage) return std::nullopt;
  return static_cast<FlashStage>(stage);
}

void UninterruptedStep::SetHandler(Handler handler) {
  waitingHandler = handler;
}

bool UninterruptedStep::Holds(int cause) {
  if (!holding.load()) return false;
  heldCause = cause;
  return true;
}

UninterruptedStep::UninterruptedStep() {
  holding = true;
}

UninterruptedStep::~UninterruptedStep() {
  // Cleared first, so that an interruption coming between these lines is no longer told to wait
  // for a step that has already collected its cause.
  holding = false;
  const int cause = heldCause.exchange(0);
  const Handler handler = waitingHandler.load();
  if (cause != 0 && handler != nullptr) handler(cause);
}

}  // namespace corvane::fleet
