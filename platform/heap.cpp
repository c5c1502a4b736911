#include "platform/heap.h"

#include <atomic>
#include <cstdlib>

namespace corvane::heap {
namespace {

std::atomic<AllocationGate*> gate{nullptr};

bool Admitted() {
  AllocationGate* current = gate.load();
  return current == nullptr || current->Admit();
}

}  // namespace

void* Allocate(std::size_t size) {
  return Admitted() ? std::malloc(size) : nullptr;
}

void* Reallocate(void* block, std::size_t size) {
  return Admitted() ? std::realloc(block, size) : nullptr;
}

void Free(void* block) {
  std::free(block);
}

void SetAllocationGate(AllocationGate* newGate) {
  gate.store(newGate);
}

}  // namespace corvane::heap
