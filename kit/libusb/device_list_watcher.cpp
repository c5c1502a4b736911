// SPDX-License-Identifier: Apache-2.0
#include "kit/libusb/device_list_watcher.h"

#include <optional>
#include <utility>

namespace corvane::kit {

// Polls libusb's device list and queues the differences between listings. QueuePresent belongs
// before Start: it fills last_, which the thread then compares and replaces without a lock. Each
// pushed change carries a reference of its own, apart from those last_ holds.
DeviceListWatcher::DeviceListWatcher(libusb_context* context, DeviceList::Filter reports,
                                     DeviceChangeQueue& changes, std::chrono::milliseconds interval)
    : context_(context), reports_(std::move(reports)), changes_(changes), interval_(interval) {}

DeviceListWatcher::~DeviceListWatcher() {
  Stop();
}

void DeviceListWatcher::QueuePresent() {
  // A failed first listing counts as empty, so a later one queues its devices as arrivals.
  last_ = DeviceList::Matching(context_, reports_).value_or(DeviceList());
  for (libusb_device* device : last_.devices()) {
    changes_.Push({DeviceChange::Kind::Arrived, libusb_ref_device(device)});
  }
}

void DeviceListWatcher::Start() {
  thread_ = std::jthread([this](std::stop_token stop) { Watch(std::move(stop)); });
}

void DeviceListWatcher::Stop() {
  // Lets Stop be called twice, or without Start.
  if (!thread_.joinable()) return;
  thread_.request_stop();  // wakes the wait below through its stop token
  thread_.join();
}

void DeviceListWatcher::Watch(std::stop_token stop) {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The predicate is always false, so a spurious wakeup does not cut the interval short.
      intervalWait_.wait_for(lock, stop, interval_, [] { return false; });
      if (stop.stop_requested()) return;
    }
    QueueChangesSinceLast();
  }
}

void DeviceListWatcher::QueueChangesSinceLast() {
  std::optional<DeviceList> listed = DeviceList::Matching(context_, reports_);
  if (!listed) return;  // unchanged, as far as anyone can tell
  DeviceList& now = *listed;
  for (libusb_device* device : last_.Without(now)) {
    changes_.Push({DeviceChange::Kind::Left, libusb_ref_device(device)});
  }
  for (libusb_device* device : now.Without(last_)) {
    changes_.Push({DeviceChange::Kind::Arrived, libusb_ref_device(device)});
  }
  // Drops the previous listing's references, so it must come after both comparisons.
  last_ = std::move(now);
}

}  // namespace corvane::kit
