// SPDX-License-Identifier: Apache-2.0
#include "image/counted_alloc.h"

#include <gtest/gtest.h>

#include "image/crc.h"
#include "platform/memory/heap.h"
#include "platform/testing/heap_failures.h"
#include "tests/image/idle_allocator.h"

namespace corvane {
namespace {

using CountedAllocTest = IdleAllocatorTest;

// Idle is a count of -1, not 0, so the first block moves the count from -1 straight to 1, and
// freeing the last one moves it from 1 back to -1. The lock must outlive the first free because
// the second block is still out.
TEST_F(CountedAllocTest, LockLivesExactlyWhileBlocksAreOutstanding) {
  void* first = CountedAlloc(4);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(allocationCount, 1);
  EXPECT_TRUE(AllocationLockExists());

  void* second = CountedAlloc(100);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(allocationCount, 2);

  CountedFree(first);
  EXPECT_EQ(allocationCount, 1);
  EXPECT_TRUE(AllocationLockExists());

  CountedFree(second);
  ExpectIdle();
}

TEST_F(CountedAllocTest, FailedAllocationFromIdleEndsIdle) {
  // With 0 the very next allocation fails. The count and the lock must both be back at idle
  // although no block was ever handed out.
  heap::ScopedAllocationFailure outOfMemory(0);
  EXPECT_EQ(CountedAlloc(4), nullptr);
  ExpectIdle();
}

TEST_F(CountedAllocTest, FailedAllocationBesideALiveBlockKeepsCountAndLock) {
  void* live = CountedAlloc(4);
  ASSERT_NE(live, nullptr);
  {
    // The inner scope ends the forced failure before the live block is checked and freed.
    heap::ScopedAllocationFailure outOfMemory(0);
    EXPECT_EQ(CountedAlloc(4), nullptr);
  }
  EXPECT_EQ(allocationCount, 1);
  EXPECT_TRUE(AllocationLockExists());
  CountedFree(live);
}

// A null free that was counted would take the live block's count away and drop the lock while the
// block is still in use.
TEST_F(CountedAllocTest, FreeingNullChangesNothing) {
  CountedFree(nullptr);
  ExpectIdle();

  void* live = CountedAlloc(4);
  ASSERT_NE(live, nullptr);
  CountedFree(nullptr);
  EXPECT_EQ(allocationCount, 1);
  EXPECT_TRUE(AllocationLockExists());
  CountedFree(live);
}

TEST_F(CountedAllocTest, ContextHoldsOneBlockUntilConsumed) {
  CrcContext* context = nullptr;
  ASSERT_EQ(CrcCreate(&context, nullptr, 0), kOk);
  EXPECT_EQ(allocationCount, 1);
  std::uint8_t flag = 0;
  // A successful check also releases the context, so no free follows; the fixture's teardown would
  // report a block left over.
  ASSERT_EQ(CrcCheckResidue(context, &flag), kOk);
}

TEST_F(CountedAllocTest, CreateWithoutMemoryFailsWithNullContext) {
  heap::ScopedAllocationFailure outOfMemory(0);
  // The pointer starts non-null, so the null seen afterwards can only have been written by the
  // failed create.
  CrcContext sentinel{};
  CrcContext* context = &sentinel;
  const std::uint8_t byte = 1;
  EXPECT_EQ(CrcCreate(&context, &byte, 1), kFail);
  EXPECT_EQ(context, nullptr);
}

TEST_F(CountedAllocTest, CheckBufferTakesOneBlockAndPassesOnOutOfMemory) {
  const std::uint8_t zeros[4] = {};
  std::uint8_t flag = 7;

  const long before = heap::AllocationCalls();
  ASSERT_EQ(CrcCheckBuffer(zeros, 4, &flag), kOk);
  // The one call is for the context block; creating the lock does not show in this count.
  EXPECT_EQ(heap::AllocationCalls(), before + 1);
  ExpectIdle();

  // 7 is neither verdict (0 or 1), so a write on the failing path would show.
  flag = 7;
  heap::ScopedAllocationFailure outOfMemory(0);
  EXPECT_EQ(CrcCheckBuffer(zeros, 4, &flag), kFail);
  EXPECT_EQ(flag, 7);
}

}  // namespace
}  // namespace corvane
