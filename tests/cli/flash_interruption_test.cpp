// SPDX-License-Identifier: Apache-2.0
// The Ctrl-C count of FlashInterruption over the phases of a long run, as a
// station goes through them: the signals are raised in this process, so the
// handler runs as it does under a terminal's Ctrl-C.
#include "cli/commands/flash_interruption.h"

#include <gtest/gtest.h>

#include <csignal>

namespace corvane::cli {
namespace {

struct Phase {
  FlashStage stage;  // entered before the SIGINTs
  int interrupts;
  int stopAsked;  // after them
};

struct Case {
  const char* name;
  std::vector<Phase> phases;
};

TEST(FlashInterruption, CountsCtrlCOnlyWhileTheSameWritingGoesOn) {
  const std::vector<Case> cases = {
      {"the second Ctrl-C of one write stops it",
       {{FlashStage::Downloading, 1, 0}, {FlashStage::Programming, 1, SIGINT}}},
      {"the warning holds across the stages of one write",
       {{FlashStage::Downloading, 1, 0},
        {FlashStage::Programming, 0, 0},
        {FlashStage::Verifying, 1, SIGINT}}},
      // A station between two cameras: nothing is written, then the next one.
      {"a warning given for an earlier camera does not count for the next",
       {{FlashStage::Downloading, 1, 0},
        {FlashStage::Opening, 0, 0},
        {FlashStage::Downloading, 1, 0},
        {FlashStage::Programming, 1, SIGINT}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const FlashInterruption interruption;
    for (const Phase& phase : test.phases) {
      FlashInterruption::Entered(phase.stage);
      for (int i = 0; i < phase.interrupts; ++i) std::raise(SIGINT);
      EXPECT_EQ(FlashInterruption::StopAsked(), phase.stopAsked)
          << "after stage " << static_cast<int>(phase.stage);
    }
  }
}

}  // namespace
}  // namespace corvane::cli
