// SPDX-License-Identifier: Apache-2.0
#include "platform/testing/heap_failures.h"

#include <atomic>

#include "platform/memory/heap.h"

namespace corvane::heap {
namespace {

class CountingGate : public AllocationGate {
 public:
  bool Admit() override {
    const long n = calls.fetch_add(1);
    return !(n >= failFrom.load() && n < failUntil.load());
  }

  std::atomic<long> calls{0};
  std::atomic<long> failFrom{-1};   // first failing call number, -1 for none
  std::atomic<long> failUntil{-1};  // one past the last failing call number
};

// Installed before main, so that every call of the process is counted.
CountingGate& Gate() {
  static CountingGate* gate = [] {
    auto* made = new CountingGate;
    SetAllocationGate(made);
    return made;
  }();
  return *gate;
}
[[maybe_unused]] const bool installed = (Gate(), true);

}  // namespace

void FailAllocations(int skip, int count) {
  CountingGate& gate = Gate();
  const long first = gate.calls.load() + skip;
  gate.failUntil.store(-1);
  gate.failFrom.store(first);
  gate.failUntil.store(first + count);
}

void ClearFailures() {
  Gate().failFrom.store(-1);
  Gate().failUntil.store(-1);
}

long AllocationCalls() {
  return Gate().calls.load();
}

}  // namespace corvane::heap
