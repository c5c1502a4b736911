// SPDX-License-Identifier: Apache-2.0
#include "kit/libusb/device_list_watcher.h"

#include <optional>
#include <utility>

namespace corvane::kit {

// Turns successive device listings into queued changes. QueuePresent sets the baseline and must
// run before Start, because the thread then uses last_ without a lock. A notice only sets a flag
// and wakes that thread, which does the later listings itself. Each queued change carries its own
// reference, to be released by whoever takes it out.
DeviceListWatcher::DeviceListWatcher(libusb_context* context, DeviceList::Filter reports,
                                     DeviceChangeQueue& changes, const DeviceChangeWatch& watch)
    : context_(context),
      reports_(std::move(reports)),
      changes_(changes),
      watch_(watch),
      systemNotices_(watch.notices == nullptr ? SystemDeviceChangeNotices() : nullptr),
      notices_(watch.notices != nullptr ? watch.notices : systemNotices_.get()) {}

DeviceListWatcher::~DeviceListWatcher() {
  Stop();
}

void DeviceListWatcher::QueuePresent() {
  // A failed listing counts as empty, so the next successful one queues all its devices as
  // Arrived.
  last_ = DeviceList::Matching(context_, reports_).value_or(DeviceList());
  for (libusb_device* device : last_.devices()) {
    changes_.Push({DeviceChange::Kind::Arrived, libusb_ref_device(device)});
  }
}

void DeviceListWatcher::Start() {
  const bool noticed = notices_ != nullptr && notices_->Start([this] { ListNow(); });
  interval_ = noticed ? watch_.noticedListingInterval : watch_.listingInterval;
  thread_ = std::jthread([this](std::stop_token stop) { Watch(std::move(stop)); });
}

void DeviceListWatcher::Stop() {
  // Comes before the thread check: if making the thread threw in Start, the notices may already be
  // running and calling ListNow.
  if (notices_ != nullptr) notices_->Stop();
  if (!thread_.joinable()) return;
  thread_.request_stop();  // wakes the wait below through its stop token
  thread_.join();
}

void DeviceListWatcher::Watch(std::stop_token stop) {
  while (WaitForListing(stop)) QueueChangesSinceLast();
}

bool DeviceListWatcher::WaitForListing(const std::stop_token& stop) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate catches a notice that came during the last listing, when nothing was waiting;
  // the wait then returns at once.
  intervalWait_.wait_for(lock, stop, interval_, [this] { return listingAsked_; });
  // A notice from here on asks for another listing: this one may be too early for it.
  listingAsked_ = false;
  return !stop.stop_requested();
}

void DeviceListWatcher::ListNow() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    listingAsked_ = true;
  }
  intervalWait_.notify_one();
}

void DeviceListWatcher::QueueChangesSinceLast() {
  std::optional<DeviceList> listed = DeviceList::Matching(context_, reports_);
  if (!listed) return;  // unchanged, as far as anyone can tell
  DeviceList& now = *listed;
  // {A, B} followed by {B, C} queues A as Left, B as Relisted and C as Arrived.
  for (libusb_device* device : last_.Without(now)) {
    changes_.Push({DeviceChange::Kind::Left, libusb_ref_device(device)});
  }
  for (libusb_device* device : now.AlsoIn(last_)) {
    changes_.Push({DeviceChange::Kind::Relisted, libusb_ref_device(device)});
  }
  for (libusb_device* device : now.Without(last_)) {
    changes_.Push({DeviceChange::Kind::Arrived, libusb_ref_device(device)});
  }
  // Replaced last, because the old list's references keep the departed devices valid for the
  // pushes above.
  last_ = std::move(now);
}

}  // namespace corvane::kit
