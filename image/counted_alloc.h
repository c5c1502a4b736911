// SPDX-License-Identifier: Apache-2.0
#pragma once
// A small allocator that counts its outstanding blocks and keeps a lock only
// while any are outstanding. Not safe for two threads entering at once: the
// idle test and the lock's creation and closing happen outside the lock.
#include <cstddef>
#include <cstdint>

namespace corvane {

// Blocks obtained and not yet given back, or -1 when idle (no lock exists).
extern std::int32_t allocationCount;

// Whether the allocator's lock currently exists.
bool AllocationLockExists();

// A block of `size` bytes from the C heap, or null when none is available.
void* CountedAlloc(std::size_t size);
// Gives back a block from CountedAlloc. Null is ignored.
void CountedFree(void* block);

}  // namespace corvane
