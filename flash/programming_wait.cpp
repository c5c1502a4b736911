// SPDX-License-Identifier: Apache-2.0
#include "flash/programming_wait.h"

#include "link/commands.h"
#include "platform/clock.h"

namespace corvane {

namespace {

constexpr std::uint32_t kFirstPollDelayMs = 1500;
constexpr std::uint32_t kPollPauseMs = 500;
// Answers other than a successful state 2, over the whole wait.
constexpr std::int32_t kErrorLimit = 10;
constexpr std::uint8_t kStateBusy = 1;
constexpr std::uint8_t kStateProgramming = 2;

void PollUntilProgrammed(FlashView& view, std::uint32_t deviceNumber) {
  ProgramStatus status{0, 0};
  clock::Sleep(kFirstPollDelayMs);

  // The first poll only decides whether the loop starts; it never moves the bar.
  bool polled = Succeeded(QueryProgramStatus(deviceNumber, &status));
  std::int32_t errors = 0;
  if (!polled) return;

  while (status.percent < 100 && errors < kErrorLimit &&
         (status.state == kStateBusy || status.state == kStateProgramming)) {
    polled = Succeeded(QueryProgramStatus(deviceNumber, &status));
    if (polled && status.state == kStateProgramming) {
      view.SetProgress(ProgressOf(status.percent));
    } else {
      ++errors;
    }
    clock::Sleep(kPollPauseMs);
    if (!polled) break;
  }
}

}  // namespace

void WaitWhileProgramming(FlashView& view, std::uint32_t deviceNumber) {
  view.ShowStage(FlashStage::Programming);
  PollUntilProgrammed(view, deviceNumber);
  // However the wait ended, the read-back alone decides.
  view.SetProgress(ProgressOf(0));
}

}  // namespace corvane
