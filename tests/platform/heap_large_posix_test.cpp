// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/memory/heap.h"

namespace corvane {
namespace {

// Checks that blocks of kHugeBlock bytes or more start at a multiple of that size, including sizes
// that are not multiples themselves.
TEST(HeapTest, LargeBlocksStartOnAHugePage) {
  for (std::size_t size : {heap::kHugeBlock, heap::kHugeBlock + 1, 5 * heap::kHugeBlock + 7}) {
    void* block = heap::Allocate(size);
    ASSERT_NE(block, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % heap::kHugeBlock, 0u) << size;
    heap::Free(block);
  }
}

}  // namespace
}  // namespace corvane
