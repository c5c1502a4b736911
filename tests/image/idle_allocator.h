// SPDX-License-Identifier: Apache-2.0
#pragma once
// Every check here must leave the counted allocator as it found it: idle.
#include <gtest/gtest.h>

#include "image/counted_alloc.h"

namespace corvane {

class IdleAllocatorTest : public ::testing::Test {
 protected:
  void SetUp() override { ExpectIdle(); }
  void TearDown() override { ExpectIdle(); }

  static void ExpectIdle() {
    EXPECT_EQ(allocationCount, -1);
    EXPECT_FALSE(AllocationLockExists());
  }
};

}  // namespace corvane
