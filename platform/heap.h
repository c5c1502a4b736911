#pragma once
// The C heap behind one seam, so that tests can make a chosen allocation fail.
#include <cstddef>

namespace corvane::heap {

void* Allocate(std::size_t size);
// realloc semantics: on failure the old block stays valid and null is returned.
void* Reallocate(void* block, std::size_t size);
void Free(void* block);

// Test control. The allocation `skip` calls from now fails (0: the next one),
// and so do the `count - 1` allocations after it. Counts Allocate and
// Reallocate calls from every thread.
void FailAllocations(int skip, int count = 1);
// Ends any planned failure.
void ClearFailures();
// Number of Allocate and Reallocate calls so far.
long AllocationCalls();

// Plans failures for one scope and clears them when it ends.
class ScopedAllocationFailure {
 public:
  explicit ScopedAllocationFailure(int skip, int count = 1) { FailAllocations(skip, count); }
  ~ScopedAllocationFailure() { ClearFailures(); }
  ScopedAllocationFailure(const ScopedAllocationFailure&) = delete;
  ScopedAllocationFailure& operator=(const ScopedAllocationFailure&) = delete;
};

}  // namespace corvane::heap
