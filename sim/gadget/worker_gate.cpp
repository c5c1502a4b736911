// SPDX-License-Identifier: Apache-2.0
#include "sim/gadget/worker_gate.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace corvane::gadget {

// Holds the bulk worker back through flags under one mutex, using the condition variable for a
// worker waiting in AwaitTurn and the eventfd for one inside endpoint I/O. Pause must be followed
// by Resume, or the worker stays parked until Stop.
WorkerGate::WorkerGate() : wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WorkerGate::~WorkerGate() {
  close(wake_);
}

bool WorkerGate::AwaitTurn(bool* linkReset) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) return false;
    if (pauseWanted_) {
      paused_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return !pauseWanted_ || stopping_; });
      paused_ = false;
      continue;
    }
    // If an endpoint fails after the first enable, failedEnable_ is 2 and equals 1 + 1, so the
    // worker waits; a second enable makes it 2 against 3. The added 1 lets 0 mean no failure.
    if (enabled_ && failedEnable_ != enables_ + 1) break;
    changed_.wait(lock);
  }
  *linkReset = linkReset_;
  linkReset_ = false;
  // Every wake so far has been seen here; left set, it would take back the
  // next request for nothing.
  std::uint64_t count = 0;
  // Cannot block on an empty counter, as the eventfd is non-blocking.
  const ssize_t drained = read(wake_, &count, sizeof count);
  (void)drained;
  return true;
}

void WorkerGate::EndpointFailed() {
  std::lock_guard lock(mutex_);
  failedEnable_ = enables_ + 1;
}

void WorkerGate::SetEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
  if (enabled) ++enables_;
  if (!enabled) Wake();
  changed_.notify_all();
}

void WorkerGate::Pause() {
  std::unique_lock lock(mutex_);
  pauseWanted_ = true;
  Wake();
  changed_.notify_all();
  // Also ends on Stop, since a stopping worker never parks.
  changed_.wait(lock, [this] { return paused_ || stopping_; });
}

void WorkerGate::Resume(bool linkReset) {
  std::lock_guard lock(mutex_);
  pauseWanted_ = false;
  linkReset_ = linkReset_ || linkReset;
  changed_.notify_all();
}

void WorkerGate::Stop() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  Wake();
  changed_.notify_all();
}

void WorkerGate::Wake() {
  const std::uint64_t one = 1;
  const ssize_t written = write(wake_, &one, sizeof one);
  (void)written;
}

}  // namespace corvane::gadget
