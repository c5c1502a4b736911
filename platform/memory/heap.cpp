// SPDX-License-Identifier: Apache-2.0
#include "platform/memory/heap.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "platform/memory/heap_spare.h"

namespace corvane::heap {
namespace {

std::atomic<AllocationGate*> gate{nullptr};

bool Admitted() {
  AllocationGate* current = gate.load();
  return current == nullptr || current->Admit();
}

}  // namespace

void* Allocate(std::size_t size) {
  if (!Admitted()) return nullptr;
  return size >= kHugeBlock ? TakeLarge(size) : std::malloc(size);
}

void* Reallocate(void* block, std::size_t size) {
  if (!Admitted()) return nullptr;
  // Resized or moved, it is a plain heap block from now on.
  Untrack(block);
  return std::realloc(block, size);
}

void Free(void* block) {
  if (!KeepAsSpare(block)) std::free(block);
}

void SetAllocationGate(AllocationGate* newGate) {
  gate.store(newGate);
}

}  // namespace corvane::heap
