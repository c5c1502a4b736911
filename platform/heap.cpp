#include "platform/heap.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace corvane::heap {
namespace {

std::atomic<AllocationGate*> gate{nullptr};

bool Admitted() {
  AllocationGate* current = gate.load();
  return current == nullptr || current->Admit();
}

// The whole huge pages of a large block; only advice, so its result does not
// matter (the kernel may have huge pages switched off).
void* AllocateHuge(std::size_t size) {
  void* block = std::aligned_alloc(kHugeBlock, (size + kHugeBlock - 1) / kHugeBlock * kHugeBlock);
  if (block != nullptr) madvise(block, size / kHugeBlock * kHugeBlock, MADV_HUGEPAGE);
  return block;
}

}  // namespace

void* Allocate(std::size_t size) {
  if (!Admitted()) return nullptr;
  return size >= kHugeBlock ? AllocateHuge(size) : std::malloc(size);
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
