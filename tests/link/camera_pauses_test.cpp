// SPDX-License-Identifier: Apache-2.0
// The pause a camera is owed after a read: only that camera waits it out,
// once, less the time that passed since.
#include "link/camera_pauses.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace corvane {
namespace {

using Sleeps = std::vector<std::uint32_t>;

class CameraPausesTest : public ::testing::Test {
 protected:
  void SetUp() override { ForgetPauses(); }
  void TearDown() override { ForgetPauses(); }

  int cameraA_ = 0;
  int cameraB_ = 0;
  WDU_DEVICE_HANDLE a_ = &cameraA_;
  WDU_DEVICE_HANDLE b_ = &cameraB_;
  clock::VirtualClock clock_;
  clock::ScopedClock clockScope_{clock_};
};

TEST_F(CameraPausesTest, OnlyTheCameraGivenThePauseWaitsItOutOnce) {
  PauseBeforeNext(a_, 2);
  WaitOutPause(b_);
  EXPECT_TRUE(clock_.Sleeps().empty()) << "another camera owes no pause";
  WaitOutPause(a_);
  WaitOutPause(a_);
  EXPECT_EQ(clock_.Sleeps(), Sleeps{2});
}

// The clock counts whole milliseconds: one that passed may be almost none.
TEST_F(CameraPausesTest, TimePassedSinceIsTakenOff) {
  struct Case {
    std::uint64_t passedMs;
    Sleeps sleeps;
  };
  for (const Case& c : {Case{0, {2}}, Case{1, {2}}, Case{2, {1}}, Case{3, {}}, Case{50, {}}}) {
    SCOPED_TRACE(testing::Message() << c.passedMs << " ms passed");
    PauseBeforeNext(a_, 2);
    clock_.Advance(c.passedMs);
    clock_.ClearSleeps();
    WaitOutPause(a_);
    EXPECT_EQ(clock_.Sleeps(), c.sleeps);
  }
}

TEST_F(CameraPausesTest, ACameraThatLeftOwesNoPause) {
  PauseBeforeNext(a_, 2);
  PauseBeforeNext(b_, 2);
  ForgetPause(a_);
  WaitOutPause(a_);
  EXPECT_TRUE(clock_.Sleeps().empty());
  ForgetPauses();
  WaitOutPause(b_);
  EXPECT_TRUE(clock_.Sleeps().empty());
}

}  // namespace
}  // namespace corvane
