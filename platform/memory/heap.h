// SPDX-License-Identifier: Apache-2.0
#pragma once
// The C heap behind one seam, so that tests can make a chosen allocation fail.
#include <cstddef>

namespace corvane::heap {

// On Linux, blocks of at least kHugeBlock bytes start on a huge-page boundary
// and are marked for huge pages, so that an image-sized buffer costs a few page
// faults instead of one per 4 KiB. They are still C heap blocks.
inline constexpr std::size_t kHugeBlock = std::size_t{2} << 20;

void* Allocate(std::size_t size);
// realloc semantics: on failure the old block stays valid and null is returned.
void* Reallocate(void* block, std::size_t size);
// A freed block of at least kHugeBlock bytes is kept back for the next large
// Allocate that it can hold (one such spare at a time), so that a run's
// image-sized buffers reuse pages the process has already touched.
void Free(void* block);
// Gives the spare back to the C heap; a run calls it when it ends, so that
// an idle program holds no image-sized block.
void ReleaseSpare();

// Decides whether an allocation may go ahead, so that tests can make chosen
// ones fail. Asked for every Allocate and Reallocate call, from any thread.
class AllocationGate {
 public:
  virtual ~AllocationGate() = default;
  virtual bool Admit() = 0;
};
// Puts `gate` in front of the C heap (null: none).
void SetAllocationGate(AllocationGate* gate);

}  // namespace corvane::heap
