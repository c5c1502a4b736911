// SPDX-License-Identifier: Apache-2.0
#include "platform/heap.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "platform/heap_large.h"

namespace corvane::heap {
namespace {

// Allocate and Reallocate ask the gate first and give null when it refuses; Free never asks it.
std::atomic<AllocationGate*> gate{nullptr};

bool Admitted() {
  // Loaded once, so that a gate cleared between the null test and the call cannot cause a null
  // dereference.
  AllocationGate* current = gate.load();
  return current == nullptr || current->Admit();
}

}  // namespace

void* Allocate(std::size_t size) {
  if (!Admitted()) return nullptr;
  return size >= kHugeBlock ? AllocateLarge(size) : std::malloc(size);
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
