// SPDX-License-Identifier: Apache-2.0
// How a run ended, from its outcome, the stage it left and the stop asked.
#include <gtest/gtest.h>

#include <csignal>

#include "fleet/run_record.h"

namespace corvane::fleet {
namespace {

TEST(RunEnding, FollowsTheOutcomeAndTheStop) {
  struct Case {
    FlashFailure failure;
    FlashStage left;
    int stop;
    RunEnding ending;
    bool alreadyCurrent = false;
  } cases[] = {
      {FlashFailure::None, FlashStage::Verified, SIGINT, RunEnding::Verified},
      {FlashFailure::None, FlashStage::Comparing, 0, RunEnding::Current, true},
      {FlashFailure::IncompatibleCamera, FlashStage::Contacting, SIGINT, RunEnding::Skipped},
      {FlashFailure::VerificationFailed, FlashStage::Verifying, 0, RunEnding::Failed},
      // Stopped before anything was written, a run that failed failed for itself.
      {FlashFailure::CannotContactCamera, FlashStage::Contacting, SIGTERM, RunEnding::Failed},
      {FlashFailure::Stopped, FlashStage::Contacting, SIGTERM, RunEnding::Stopped},
      {FlashFailure::DownloadFailed, FlashStage::Downloading, SIGINT, RunEnding::Stopped},
  };
  for (const Case& c : cases) {
    FlashOutcome outcome;
    outcome.failure = c.failure;
    outcome.alreadyCurrent = c.alreadyCurrent;
    EXPECT_EQ(EndingOf(outcome, c.left, c.stop), c.ending)
        << static_cast<int>(c.failure) << " in stage " << static_cast<int>(c.left);
  }
}

}  // namespace
}  // namespace corvane::fleet
