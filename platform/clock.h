// SPDX-License-Identifier: Apache-2.0
#pragma once
// Pauses and the time of day behind one seam: the program runs on the real
// clock, tests install a virtual one on which pauses take no time.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace corvane::clock {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint64_t NowMs() = 0;
  virtual void Sleep(std::uint32_t ms) = 0;
};

// The clock in use; the real one unless a test installed another.
Clock& Current();
inline std::uint64_t NowMs() {
  return Current().NowMs();
}
inline void Sleep(std::uint32_t ms) {
  Current().Sleep(ms);
}

// Time advances only by Sleep and Advance; every Sleep is recorded with the
// thread-independent order in which it was taken.
class VirtualClock : public Clock {
 public:
  std::uint64_t NowMs() override { return now_.load(); }
  void Sleep(std::uint32_t ms) override;
  void Advance(std::uint64_t ms) { now_ += ms; }
  std::vector<std::uint32_t> Sleeps() const;
  void ClearSleeps();

 private:
  std::atomic<std::uint64_t> now_{1'000'000};
  mutable std::mutex mutex_;
  std::vector<std::uint32_t> sleeps_;
};

// Installs a clock for one scope and restores the previous one after it.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock* previous_;
};

}  // namespace corvane::clock
