// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "flash/flash_messages.h"
#include "flash_scene.h"
#include "sim/camera_faults.h"

namespace corvane::testing {
namespace {

// The bar's positions during the wait: every SetProgress before the status
// "Verifying flash data".
std::vector<int> BarDuringWait(const RecordingView& view) {
  std::vector<int> steps;
  for (const ViewEvent& event : view.events()) {
    // Stopping here keeps the clean-up's own reset of the bar out of the result.
    if (event.kind == ViewEvent::Kind::Status && event.text == kStatusVerifying) break;
    if (event.kind == ViewEvent::Kind::Progress) steps.push_back(event.percent);
  }
  // The reset to 0 that ends every wait.
  if (!steps.empty() && steps.back() == 0) steps.pop_back();
  return steps;
}

// The expected list of pauses: Pauses(1500, 4) is 1500 followed by four times 500.
std::vector<std::uint32_t> Pauses(std::uint32_t first, int halfSeconds) {
  std::vector<std::uint32_t> pauses{first};
  pauses.insert(pauses.end(), static_cast<std::size_t>(halfSeconds), 500);
  return pauses;
}

TEST(ProgrammingWait, EndsAsEachCameraAnswerDemands) {
  const struct {
    const char* name;
    std::uint32_t programmingMs;
    std::function<void(FlashScene&)> arrange;
    int polls;                            // status commands the camera received
    int halfSecondPauses;                 // after the 1500 ms before the first poll
    std::optional<std::vector<int>> bar;  // nothing: rising to 100, once per pause
    FlashFailure failure;
  } cases[] = {
      {"programming through to 100 per cent", 3000, [](FlashScene&) {}, 5, 4, std::nullopt,
       FlashFailure::None},
      // A faulty camera's answer: the bar stops at 100 all the same.
      {"255 per cent once done", 3000, [](FlashScene& s) { s.camera->ReportDoneAs(255); }, 5, 4,
       std::nullopt, FlashFailure::None},
      {"already done at the first poll", 1000, [](FlashScene&) {}, 1, 0, std::vector<int>{},
       FlashFailure::None},
      {"the first poll fails, and programming was quick", 1000,
       [](FlashScene& s) {
         s.view.onStatus = [&s](const std::string& status) {
           if (status == kStatusProgramming) {
             s.camera->FailTransfer({sim::TransferFault::Kind::Stall, sim::LinkPhase::Header,
                                     sim::LinkDirection::Out});
           }
         };
       },
       0, 0, std::vector<int>{}, FlashFailure::None},
      {"state 1 on every poll, never finishing", 3000,
       [](FlashScene& s) {
         s.camera->ReportProgramState(1);
         s.camera->StopProgrammingAt(50);
       },
       11, 10, std::vector<int>{}, FlashFailure::VerificationFailed},
      // Writing from 1000 ms on: 5 per cent at the first two polls.
      {"an unknown state in the loop", 10000,
       [](FlashScene& s) { s.view.onProgress = [&s](int) { s.camera->ReportProgramState(7); }; }, 3,
       2, std::vector<int>{5}, FlashFailure::VerificationFailed},
      {"an unknown state at the first poll", 1000,
       [](FlashScene& s) { s.camera->ReportProgramState(0); }, 1, 0, std::vector<int>{},
       FlashFailure::None},
      {"the camera is unplugged during the wait", 3000,
       [](FlashScene& s) { s.camera->UnplugAtCommand(wire::CMD_GET_PROGRAM_STATUS, 1); }, 2, 1,
       std::vector<int>{}, FlashFailure::ReadBackFailed},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FlashScene scene(c.programmingMs);
    c.arrange(scene);
    const FlashOutcome outcome = scene.Run();

    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_EQ(scene.Polls(), c.polls);
    // None between the first two polls: the pauses are all there is.
    EXPECT_EQ(scene.WaitPauses(), Pauses(1500, c.halfSecondPauses));
    const std::vector<int> bar = BarDuringWait(scene.view);
    if (c.bar) {
      EXPECT_EQ(bar, *c.bar);
    } else {
      EXPECT_EQ(bar.size(), static_cast<std::size_t>(c.halfSecondPauses));
      EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
      EXPECT_EQ(bar.back(), 100);
    }
  }
}

TEST(ProgrammingWait, TheBarShows100ForOnePauseThenReturnsTo0) {
  FlashScene scene(3000);
  // Filled when the verifying status appears, which is after the wait has ended. With 3000 ms of
  // programming it holds five pauses, against the four counted when the bar reached 100.
  std::vector<std::uint32_t> pausesWhenAt100;
  scene.view.onStatus = [&](const std::string& status) {
    if (status == kStatusVerifying) pausesWhenAt100 = scene.WaitPauses();
  };
  std::size_t pausesBefore100 = 0;
  scene.view.onProgress = [&](int percent) {
    if (percent == 100) pausesBefore100 = scene.WaitPauses().size();
  };
  ASSERT_TRUE(scene.Run().succeeded());
  EXPECT_EQ(pausesWhenAt100.size(), pausesBefore100 + 1) << "one 500 ms pause at 100 per cent";

  const std::vector<int> steps = scene.view.ProgressSteps();
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(steps[steps.size() - 3], 100);
  EXPECT_EQ(steps[steps.size() - 2], 0) << "before \"Verifying flash data\"";
  EXPECT_EQ(steps.back(), 0) << "in the clean-up";
}

}  // namespace
}  // namespace corvane::testing
