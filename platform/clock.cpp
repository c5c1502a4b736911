// SPDX-License-Identifier: Apache-2.0
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace corvane::clock {
namespace {

// Supplies the time and pauses through an atomic pointer that names the real clock until a
// ScopedClock swaps in another. Nested scopes must end in reverse order, since each puts back the
// clock it replaced, and an installed clock must outlive its scope.
class RealClock : public Clock {
 public:
  std::uint64_t NowMs() override {
    using namespace std::chrono;
    // Steady time never steps back, but only differences between readings mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void Sleep(std::uint32_t ms) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

RealClock realClock;
std::atomic<Clock*> current{&realClock};

}  // namespace

Clock& Current() {
  return *current.load();
}

void VirtualClock::Sleep(std::uint32_t ms) {
  {
    std::lock_guard lock(mutex_);
    sleeps_.push_back(ms);
  }
  now_ += ms;
}

std::vector<std::uint32_t> VirtualClock::Sleeps() const {
  std::lock_guard lock(mutex_);
  return sleeps_;
}

void VirtualClock::ClearSleeps() {
  std::lock_guard lock(mutex_);
  sleeps_.clear();
}

ScopedClock::ScopedClock(Clock& clock) : previous_(current.exchange(&clock)) {}
ScopedClock::~ScopedClock() {
  current.store(previous_);
}

}  // namespace corvane::clock
