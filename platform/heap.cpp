#include "platform/heap.h"

#include <atomic>
#include <cstdlib>

namespace corvane::heap {
namespace {

std::atomic<long> calls{0};
std::atomic<long> failFrom{-1};   // first failing call number, -1 for none
std::atomic<long> failUntil{-1};  // one past the last failing call number

bool NextCallFails() {
  const long n = calls.fetch_add(1);
  return n >= failFrom.load() && n < failUntil.load();
}

}  // namespace

void* Allocate(std::size_t size) {
  return NextCallFails() ? nullptr : std::malloc(size);
}

void* Reallocate(void* block, std::size_t size) {
  return NextCallFails() ? nullptr : std::realloc(block, size);
}

void Free(void* block) {
  std::free(block);
}

void FailAllocations(int skip, int count) {
  const long first = calls.load() + skip;
  failUntil.store(-1);
  failFrom.store(first);
  failUntil.store(first + count);
}

void ClearFailures() {
  failFrom.store(-1);
  failUntil.store(-1);
}

long AllocationCalls() {
  return calls.load();
}

}  // namespace corvane::heap
