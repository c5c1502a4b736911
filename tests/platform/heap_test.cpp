// SPDX-License-Identifier: Apache-2.0
#include "platform/memory/heap.h"
#include "platform/testing/heap_failures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace corvane {
namespace {

// Which of the next `calls` allocations succeed, alternating Allocate and Reallocate.
std::vector<bool> Outcomes(int calls) {
  std::vector<bool> succeeded;
  for (int i = 0; i < calls; ++i) {
    void* block = i % 2 == 0 ? heap::Allocate(8) : heap::Reallocate(nullptr, 8);
    succeeded.push_back(block != nullptr);
    heap::Free(block);
  }
  return succeeded;
}

TEST(HeapTest, PlannedFailuresHitExactlyTheChosenCalls) {
  struct Case {
    int skip;
    int count;
    std::vector<bool> outcomes;
  };
  const Case cases[] = {
      {0, 1, {false, true, true}},
      {2, 3, {true, true, false, false, false, true}},
      {1, 0, {true, true, true}},
  };
  for (const Case& c : cases) {
    heap::FailAllocations(c.skip, c.count);
    EXPECT_EQ(Outcomes(static_cast<int>(c.outcomes.size())), c.outcomes)
        << "skip " << c.skip << " count " << c.count;
    heap::ClearFailures();
  }
}

TEST(HeapTest, ScopedFailureAndClearEndThePlan) {
  {
    heap::ScopedAllocationFailure outOfMemory(1, 100);
    EXPECT_EQ(Outcomes(2), (std::vector<bool>{true, false}));
  }
  EXPECT_EQ(Outcomes(2), (std::vector<bool>{true, true}));

  heap::FailAllocations(0, 100);
  heap::ClearFailures();
  EXPECT_EQ(Outcomes(1), std::vector<bool>{true});
}

TEST(HeapTest, CountsAllocateAndReallocateButNotFree) {
  const long before = heap::AllocationCalls();
  void* block = heap::Allocate(4);
  block = heap::Reallocate(block, 8);
  heap::Free(block);
  EXPECT_EQ(heap::AllocationCalls(), before + 2);
}

TEST(HeapTest, FailedReallocateKeepsTheOldBlock) {
  auto* block = static_cast<unsigned char*>(heap::Allocate(16));
  ASSERT_NE(block, nullptr);
  std::memset(block, 0xA5, 16);
  {
    heap::ScopedAllocationFailure outOfMemory(0);
    EXPECT_EQ(heap::Reallocate(block, 1 << 20), nullptr);
  }
  for (int i = 0; i < 16; ++i) ASSERT_EQ(block[i], 0xA5) << i;
  heap::Free(block);  // still ours: a sanitizer build reports a double or bad free here
}

TEST(HeapTest, LargeBlocksBehaveAsHeapBlocks) {
  for (std::size_t size : {heap::kHugeBlock, heap::kHugeBlock + 1, 5 * heap::kHugeBlock + 7}) {
    auto* block = static_cast<std::uint8_t*>(heap::Allocate(size));
    ASSERT_NE(block, nullptr) << size;
    std::memset(block, 0x5A, size);
    block = static_cast<std::uint8_t*>(heap::Reallocate(block, size + 4096));
    ASSERT_NE(block, nullptr) << size;
    EXPECT_EQ(block[0], 0x5A) << size;
    EXPECT_EQ(block[size - 1], 0x5A) << size;
    heap::Free(block);
  }
}

TEST(HeapTest, PlannedFailuresReachLargeBlocksToo) {
  heap::ScopedAllocationFailure outOfMemory(0);
  EXPECT_EQ(heap::Allocate(heap::kHugeBlock), nullptr);
}

// Writes every byte of a block, so that one smaller than asked for or already
// given back shows (a sanitizer build reports it, a plain one may crash).
std::uint8_t* Filled(void* block, std::size_t size, std::uint8_t value) {
  if (block != nullptr) std::memset(block, value, size);
  return static_cast<std::uint8_t*>(block);
}

TEST(HeapTest, AFreedLargeBlockServesTheNextLargeRequestItHolds) {
  const std::size_t size = 3 * heap::kHugeBlock + 9;
  std::uint8_t* packet = Filled(heap::Allocate(size), size, 0x11);
  ASSERT_NE(packet, nullptr);
  heap::Free(packet);

  // The same pages, still as they were written: not a fresh (zeroed) mapping.
  auto* readBack = static_cast<std::uint8_t*>(heap::Allocate(size - 9));
  EXPECT_EQ(readBack, packet);
  EXPECT_EQ(readBack[size - 10], 0x11);
  Filled(readBack, size - 9, 0x22);
  // Too large for the spare, which is in use anyway: a block of its own.
  std::uint8_t* larger = Filled(heap::Allocate(2 * size), 2 * size, 0x33);
  ASSERT_NE(larger, nullptr);
  EXPECT_NE(larger, readBack);
  heap::Free(readBack);
  heap::Free(larger);  // replaces the spare, which goes back to the C heap

  auto* again = static_cast<std::uint8_t*>(heap::Allocate(size));
  EXPECT_EQ(again, larger);
  EXPECT_EQ(again[size - 1], 0x33);
  heap::Free(again);
  heap::ReleaseSpare();
}

TEST(HeapTest, AResizedLargeBlockIsNeverKeptAtItsOldSize) {
  const std::size_t size = 4 * heap::kHugeBlock;
  for (std::size_t resized : {size / 4, size * 2}) {
    void* block = Filled(heap::Allocate(size), size, 0x66);
    ASSERT_NE(block, nullptr);
    block = Filled(heap::Reallocate(block, resized), resized, 0x77);
    ASSERT_NE(block, nullptr) << resized;
    heap::Free(block);
    // Kept as a spare of the old size, a shrunk block would be too small here.
    heap::Free(Filled(heap::Allocate(size), size, 0x88));
    heap::ReleaseSpare();
  }
}

}  // namespace
}  // namespace corvane
