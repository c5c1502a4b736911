// SPDX-License-Identifier: Apache-2.0
#pragma once
// Hands devices that came or went from libusb's event handling to the bus's
// worker. Pushing only takes a short internal lock, so the libusb hotplug
// callback never waits for the worker (which may be inside libusb_open).
#include <libusb.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace corvane::kit {

struct DeviceChange {
  // Relisted: listed again, unchanged since the last listing.
  enum class Kind { Arrived, Left, Relisted, EnumerationComplete };
  Kind kind;
  libusb_device* device;  // referenced by the pusher; null for EnumerationComplete
};

class DeviceChangeQueue {
 public:
  void Push(const DeviceChange& change) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      changes_.push_back(change);
    }
    pushed_.notify_one();
  }

  // Waits for the oldest change; nothing once the queue is closed.
  std::optional<DeviceChange> Take() {
    std::unique_lock<std::mutex> lock(mutex_);
    pushed_.wait(lock, [this] { return closed_ || !changes_.empty(); });
    if (closed_) return std::nullopt;
    DeviceChange change = changes_.front();
    changes_.pop_front();
    return change;
  }

  void Close() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closed_ = true;
    }
    pushed_.notify_all();
  }

  // Empties the queue and opens it again; for releasing what is left after a stop.
  std::vector<DeviceChange> Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<DeviceChange> left(changes_.begin(), changes_.end());
    changes_.clear();
    closed_ = false;
    return left;
  }

 private:
  std::mutex mutex_;
  std::condition_variable pushed_;
  std::deque<DeviceChange> changes_;
  bool closed_ = false;
};

}  // namespace corvane::kit
