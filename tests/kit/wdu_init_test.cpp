// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include "tests/kit/kit_fixture.h"

namespace corvane::kit::test {
namespace {

using WduInit = KitFixture;

// Covers opening and closing a driver connection at its limits: bad arguments, no bus in use, a
// bus already taken, and closing handles that are null, unknown or stale. The tests share the
// fixture's bus_, log_ and driver_; Open() fills driver_ and Close() ends that connection. Where
// an open must fail, the handle is expected to stay null as well.
TEST_F(WduInit, RefusesUnusableArguments) {
  const WDU_MATCH_TABLE match{kVendor, 0, 0, 0, 0, 0, 0};
  const WDU_EVENT_TABLE table = log_.Table();
  // The detach callback is kept, so the missing arrival callback is what gets this table refused.
  const WDU_EVENT_TABLE noAttach{nullptr, table.pfDeviceDetach, nullptr, nullptr};
  struct Case {
    const char* name;
    WDU_DRIVER_HANDLE* driver;
    const WDU_MATCH_TABLE* matches;
    DWORD count;
    const WDU_EVENT_TABLE* events;
    DWORD options;
  } cases[] = {
      {"no driver out", nullptr, &match, 1, &table, WD_ACKNOWLEDGE},
      {"no match table", &driver_, nullptr, 1, &table, WD_ACKNOWLEDGE},
      {"empty match table", &driver_, &match, 0, &table, WD_ACKNOWLEDGE},
      {"no event table", &driver_, &match, 1, nullptr, WD_ACKNOWLEDGE},
      {"no arrival callback", &driver_, &match, 1, &noAttach, WD_ACKNOWLEDGE},
      {"unknown option", &driver_, &match, 1, &table, 0x100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WDU_Init(c.driver, c.matches, c.count, c.events, c.options), KIT_INVALID_ARGUMENT)
        << c.name;
    EXPECT_EQ(driver_, nullptr) << c.name;
  }
  // None of them started the bus: a proper Init still can.
  EXPECT_EQ(Open(), KIT_SUCCESS);
}

TEST_F(WduInit, FailsWithoutBus) {
  UseBus(nullptr);
  EXPECT_EQ(Open(), KIT_FAILURE);
  EXPECT_EQ(driver_, nullptr);
}

TEST_F(WduInit, PassesOnTheBusRefusal) {
  ASSERT_EQ(Open(), KIT_SUCCESS);
  WDU_DRIVER_HANDLE second = nullptr;
  const WDU_MATCH_TABLE match{kVendor, 0, 0, 0, 0, 0, 0};
  const WDU_EVENT_TABLE table = log_.Table();
  // The first connection still holds the bus, and its KIT_BUSY must reach the caller unchanged.
  EXPECT_EQ(WDU_Init(&second, &match, 1, &table, 0), KIT_BUSY);
  EXPECT_EQ(second, nullptr);
}

TEST_F(WduInit, UninitOfUnknownOrClosedDriverIsHarmless) {
  WDU_Uninit(nullptr);
  WDU_Uninit(reinterpret_cast<WDU_DRIVER_HANDLE>(0xDEAD));
  ASSERT_EQ(Open(), KIT_SUCCESS);
  WDU_DRIVER_HANDLE first = driver_;
  Close();
  WDU_Uninit(first);
  // The bus is free again after the close.
  EXPECT_EQ(Open(), KIT_SUCCESS);
  // If the closed handle's value came back at once, a stale copy of it would name the new
  // connection.
  EXPECT_NE(driver_, first);
  EXPECT_FALSE(WaitForAttachedReports(first, 0));
}

TEST_F(WduInit, AccessProblemsComeFromTheBusInUse) {
  bus_.AddAccessProblem(AccessProblem{kVendor, kProduct, "bus 1 device 4", KIT_NO_PERMISSION});
  std::vector<AccessProblem> problems = AccessProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].location, "bus 1 device 4");
  EXPECT_EQ(problems[0].status, KIT_NO_PERMISSION);
  UseBus(nullptr);
  // The problem is still stored in bus_, but with no bus in use the list comes back empty.
  EXPECT_TRUE(AccessProblems().empty());
}

}  // namespace
}  // namespace corvane::kit::test
