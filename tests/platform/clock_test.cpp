// SPDX-License-Identifier: Apache-2.0
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Checks that the virtual clock moves only when told to, and that a scoped clock takes over the
// global pauses. Sleep both advances the time and is logged, 2 + 500 + 1500 giving 2002 ms, while
// Advance adds its 10 ms without a log entry.
TEST(VirtualClockTest, SleepsAdvanceTimeAndAreRecordedInOrder) {
  clock::VirtualClock virtualClock;
  const std::uint64_t start = virtualClock.NowMs();
  virtualClock.Sleep(2);
  virtualClock.Sleep(500);
  virtualClock.Sleep(1500);
  EXPECT_EQ(virtualClock.NowMs(), start + 2002);
  EXPECT_EQ(virtualClock.Sleeps(), (std::vector<std::uint32_t>{2, 500, 1500}));

  virtualClock.Advance(10);
  EXPECT_EQ(virtualClock.NowMs(), start + 2012);
  EXPECT_EQ(virtualClock.Sleeps().size(), 3u) << "Advance is not a sleep";

  virtualClock.ClearSleeps();
  EXPECT_TRUE(virtualClock.Sleeps().empty());
}

TEST(ScopedClockTest, RoutesPausesToTheInstalledClockAndRestoresThePrevious) {
  clock::Clock& real = clock::Current();
  clock::VirtualClock outer;
  clock::VirtualClock inner;
  {
    // Scopes nest: the inner clock logs only the 500, and leaving its scope brings back the outer
    // one, not the real clock.
    clock::ScopedClock useOuter(outer);
    {
      clock::ScopedClock useInner(inner);
      clock::Sleep(500);
      EXPECT_EQ(clock::NowMs(), inner.NowMs());
    }
    EXPECT_EQ(&clock::Current(), &outer);
    clock::Sleep(2);
  }
  EXPECT_EQ(&clock::Current(), &real);
  EXPECT_EQ(inner.Sleeps(), std::vector<std::uint32_t>{500});
  EXPECT_EQ(outer.Sleeps(), std::vector<std::uint32_t>{2});
}

}  // namespace
}  // namespace corvane
