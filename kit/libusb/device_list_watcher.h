// SPDX-License-Identifier: Apache-2.0
#pragma once
// Watches for devices coming and going where libusb has no hot-plug
// notifications (libusb 1.0.26 on Windows): it lists the devices again at an
// interval and compares each listing with the one before. What went is
// queued as Left, what stayed as Relisted, then what came as Arrived, so the
// bus's worker sees the same arrivals and removals as it does from hot-plug,
// each once, and tries again a device it could not open (its driver bound
// only after it came) without a replug. A device that goes and
// comes back between two listings is not seen to have gone. Where the system
// gives notices of changes, each one makes it list at once, and the interval
// is the longer one of a fallback.
#include <libusb.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "kit/libusb/device_change_notices.h"
#include "kit/libusb/device_change_queue.h"
#include "kit/libusb/device_change_watch.h"
#include "kit/libusb/device_list.h"

namespace corvane::kit {

class DeviceListWatcher {
 public:
  DeviceListWatcher(libusb_context* context, DeviceList::Filter reports, DeviceChangeQueue& changes,
                    const DeviceChangeWatch& watch);
  ~DeviceListWatcher();
  DeviceListWatcher(const DeviceListWatcher&) = delete;
  DeviceListWatcher& operator=(const DeviceListWatcher&) = delete;

  // Queues the devices present now as arrivals; the first listing.
  void QueuePresent();
  // Lists again on a thread of its own, at the interval and on every
  // notice, until Stop. Throws std::system_error when the thread cannot be
  // made.
  void Start();
  // Returns promptly, also in the middle of an interval; nothing is queued
  // after it returns.
  void Stop();

 private:
  void Watch(std::stop_token stop);
  // False once stopped.
  bool WaitForListing(const std::stop_token& stop);
  void ListNow();  // on the notices' thread
  void QueueChangesSinceLast();

  libusb_context* const context_;
  const DeviceList::Filter reports_;
  DeviceChangeQueue& changes_;
  const DeviceChangeWatch watch_;
  const std::unique_ptr<DeviceChangeNotices> systemNotices_;  // when the watch names none
  DeviceChangeNotices* const notices_;                        // null when there are none
  std::chrono::milliseconds interval_{};                      // chosen as it starts

  DeviceList last_;   // the thread's own once it runs
  std::mutex mutex_;  // for waiting out the interval, which a stop or a notice cuts short
  std::condition_variable_any intervalWait_;
  bool listingAsked_ = false;  // by a notice since the last listing began
  std::jthread thread_;
};

}  // namespace corvane::kit
