// SPDX-License-Identifier: Apache-2.0
#include "platform/memory/heap_large.h"

#include <sys/mman.h>

#include <cstdlib>

#include "platform/memory/heap.h"

namespace corvane::heap {

// The whole huge pages of a large block; only advice, so its result does not
// matter (the kernel may have huge pages switched off).
void* AllocateLarge(std::size_t size) {
  void* block = std::aligned_alloc(kHugeBlock, (size + kHugeBlock - 1) / kHugeBlock * kHugeBlock);
  if (block != nullptr) madvise(block, size / kHugeBlock * kHugeBlock, MADV_HUGEPAGE);
  return block;
}

}  // namespace corvane::heap
