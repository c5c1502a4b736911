// SPDX-License-Identifier: Apache-2.0
#include "image/counted_alloc.h"

#include <new>

#include "platform/memory/heap.h"
#include "platform/mutex.h"

namespace corvane {

std::int32_t allocationCount = -1;

namespace {

Mutex* allocationLock = nullptr;

// Returns whether the lock was taken, so that leaving releases only what it holds.
bool EnterLock() {
  if (allocationCount == -1) {
    allocationCount = 0;
    allocationLock = new (std::nothrow) Mutex;
  }
  return allocationLock != nullptr && allocationLock->Lock();
}

void LeaveLock(bool obtained) {
  if (obtained) allocationLock->Unlock();
  if (allocationCount == 0) {
    delete allocationLock;
    allocationLock = nullptr;
    allocationCount = -1;
  }
}

}  // namespace

bool AllocationLockExists() {
  return allocationLock != nullptr;
}

void* CountedAlloc(std::size_t size) {
  const bool obtained = EnterLock();
  void* block = heap::Allocate(size);
  if (block != nullptr) ++allocationCount;
  LeaveLock(obtained);
  return block;
}

void CountedFree(void* block) {
  // Counting a null block down would close the lock under a live block.
  if (block == nullptr) return;
  const bool obtained = EnterLock();
  heap::Free(block);
  --allocationCount;
  LeaveLock(obtained);
}

}  // namespace corvane
