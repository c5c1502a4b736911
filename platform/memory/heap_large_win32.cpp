// SPDX-License-Identifier: Apache-2.0
#include "platform/memory/heap_large.h"

#include <cstdlib>

namespace corvane::heap {

// The Windows C runtime has no aligned block that std::free accepts (its
// _aligned_malloc needs _aligned_free), so a large block is a plain one.
void* AllocateLarge(std::size_t size) {
  return std::malloc(size);
}

}  // namespace corvane::heap
