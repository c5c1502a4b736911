// SPDX-License-Identifier: Apache-2.0
#pragma once
// Planned allocation failures for tests, through the heap's gate.
namespace corvane::heap {

// The allocation `skip` calls from now fails (0: the next one), and so do the
// `count - 1` allocations after it. Counts Allocate and Reallocate calls from
// every thread.
void FailAllocations(int skip, int count = 1);
// Ends any planned failure.
void ClearFailures();
// Number of Allocate and Reallocate calls since the process started.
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
