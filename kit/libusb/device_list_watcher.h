// SPDX-License-Identifier: Apache-2.0
#pragma once
// Watches for devices coming and going where libusb has no hot-plug
// notifications (libusb 1.0.26 on Windows): it lists the devices again at an
// interval and compares each listing with the one before. What went is
// queued as Left, then what came as Arrived, each once, so the bus's worker
// sees the same changes as it does from hot-plug. A device that goes and
// comes back between two listings is not seen to have gone.
#include <libusb.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

#include "kit/libusb/device_change_queue.h"
#include "kit/libusb/device_list.h"

namespace corvane::kit {

class DeviceListWatcher {
 public:
  DeviceListWatcher(libusb_context* context, DeviceList::Filter reports, DeviceChangeQueue& changes,
                    std::chrono::milliseconds interval);
  ~DeviceListWatcher();
  DeviceListWatcher(const DeviceListWatcher&) = delete;
  DeviceListWatcher& operator=(const DeviceListWatcher&) = delete;

  // Queues the devices present now as arrivals; the first listing.
  void QueuePresent();
  // Lists again at the interval on a thread of its own, until Stop.
  // Throws std::system_error when the thread cannot be made.
  void Start();
  // Returns promptly, also in the middle of an interval; nothing is queued
  // after it returns.
  void Stop();

 private:
  void Watch(std::stop_token stop);
  void QueueChangesSinceLast();

  libusb_context* const context_;
  const DeviceList::Filter reports_;
  DeviceChangeQueue& changes_;
  const std::chrono::milliseconds interval_;

  DeviceList last_;   // the thread's own once it runs
  std::mutex mutex_;  // only for waiting out the interval, which a stop cuts short
  std::condition_variable_any intervalWait_;
  std::jthread thread_;
};

}  // namespace corvane::kit
