#pragma once
// The C heap behind one seam, so that tests can make a chosen allocation fail.
#include <cstddef>

namespace corvane::heap {

void* Allocate(std::size_t size);
// realloc semantics: on failure the old block stays valid and null is returned.
void* Reallocate(void* block, std::size_t size);
void Free(void* block);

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
