// SPDX-License-Identifier: Apache-2.0
#pragma once
// An unnamed process-local mutex with the semantics the camera link relies on:
// recursive for its owner, taken with an unlimited wait, and reporting "not
// obtained" when the previous owner ended while holding it. Each platform
// has its own implementation file (a robust pthread mutex, a kernel mutex).

namespace corvane {

class Mutex {
 public:
  Mutex();
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  // Waits without a time limit. Returns true only when plain ownership was
  // handed over; the caller must then call Unlock once. When the previous
  // owner died holding the lock, the inherited ownership is made consistent
  // and given up at once, so the lock stays usable and false is returned.
  [[nodiscard]] bool Lock();
  void Unlock();

 private:
  struct Native;
  Native* native_;
};

// Holds a Mutex for a scope; obtained() tells whether it was taken.
class MutexHold {
 public:
  explicit MutexHold(Mutex& mutex) : mutex_(mutex), obtained_(mutex.Lock()) {}
  ~MutexHold() {
    if (obtained_) mutex_.Unlock();
  }
  MutexHold(const MutexHold&) = delete;
  MutexHold& operator=(const MutexHold&) = delete;
  [[nodiscard]] bool obtained() const { return obtained_; }

 private:
  Mutex& mutex_;
  bool obtained_;
};

}  // namespace corvane
