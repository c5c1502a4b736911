// SPDX-License-Identifier: Apache-2.0
#include "kit/libusb/libusb_bus.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "kit/libusb/device_description.h"
#include "kit/libusb/device_list.h"
#include "kit/libusb/open_status.h"
#include "kit/libusb/status.h"
#include "kit/libusb/transfer.h"
#include "platform/clock.h"

namespace corvane::kit {
namespace {

bool IsIn(std::uint8_t endpoint) {
  return (endpoint & LIBUSB_ENDPOINT_IN) != 0;
}

// What is left of a caller's time-out that spans several libusb transfers.
class Deadline {
 public:
  explicit Deadline(std::uint32_t timeoutMs)
      : unlimited_(timeoutMs == 0),
        end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)) {}
  // libusb's time-out for the next transfer: 0 is unlimited, so an expired
  // deadline is reported as nothing left instead.
  bool Left(unsigned int* timeoutMs) const {
    if (unlimited_) {
      *timeoutMs = 0;
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end_ - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    *timeoutMs = static_cast<unsigned int>(left.count());
    return true;
  }

 private:
  bool unlimited_;
  std::chrono::steady_clock::time_point end_;
};

}  // namespace

bool LibusbBus::Reports(libusb_device* device) const {
  libusb_device_descriptor descriptor;
  if (libusb_get_device_descriptor(device, &descriptor) != LIBUSB_SUCCESS) return false;
  return ids_.Match(descriptor.idVendor, descriptor.idProduct);
}

LibusbBus::~LibusbBus() {
  Stop();
}

DWORD LibusbBus::Start(BusEvents& events) {
  if (context_ != nullptr) return KIT_BUSY;
  const int initialised = libusb_init(&context_);
  if (initialised != LIBUSB_SUCCESS) {
    context_ = nullptr;
    return KitStatusFromLibusb(initialised);
  }
  events_ = &events;
  stopping_ = false;
  eventsEnding_ = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    problems_.clear();
  }

  const DWORD watching = WatchChanges();
  if (watching != KIT_SUCCESS) {
    libusb_exit(context_);
    context_ = nullptr;
    return watching;
  }
  QueuePresentDevices();
  changes_.Push({DeviceChange::Kind::EnumerationComplete, nullptr});

  try {
    eventThread_ = std::thread(&LibusbBus::RunEvents, this);
    worker_ = std::thread(&LibusbBus::RunWorker, this);
    if (watcher_) watcher_->Start();
  } catch (const std::system_error&) {
    Stop();
    return KIT_NO_MEMORY;
  }
  return KIT_SUCCESS;
}

void LibusbBus::Stop() {
  if (context_ == nullptr) return;
  stopping_ = true;
  if (hotplugRegistered_) libusb_hotplug_deregister_callback(context_, hotplug_);
  hotplugRegistered_ = false;
  watcher_.reset();  // queues nothing more, lets go of its devices
  changes_.Close();
  if (worker_.joinable()) worker_.join();  // no event call from here on

  for (const auto& [device, id] : present_) libusb_unref_device(device);
  present_.clear();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    opened_.clear();
  }
  // A transfer still running on another thread ends through the event
  // thread, by its time-out at the latest, and then closes its handle.
  openHandles_.WaitForNone();
  eventsEnding_ = true;
  libusb_interrupt_event_handler(context_);
  if (eventThread_.joinable()) eventThread_.join();

  for (const DeviceChange& change : changes_.Reset()) {
    if (change.device != nullptr) libusb_unref_device(change.device);
  }
  libusb_exit(context_);
  context_ = nullptr;
  events_ = nullptr;
}

int LibusbBus::OnHotplug(libusb_context*, libusb_device* device, libusb_hotplug_event event,
                         void* self) {
  // Runs inside libusb's event handling: no transfer, no wait, only queue.
  auto* bus = static_cast<LibusbBus*>(self);
  if (!bus->Reports(device)) return 0;
  const auto kind = event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED ? DeviceChange::Kind::Arrived
                                                                 : DeviceChange::Kind::Left;
  bus->changes_.Push({kind, libusb_ref_device(device)});
  return 0;
}

// Hotplug is registered without enumeration, so that no callback runs
// inline here; the devices present are listed next into the same queue, and
// the worker drops the ones that both routes report.
DWORD LibusbBus::WatchChanges() {
  hotplugRegistered_ = false;
  if (watch_.alwaysList || libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG) == 0) {
    watcher_.emplace(
        context_, [this](libusb_device* device) { return Reports(device); }, changes_, watch_);
    return KIT_SUCCESS;
  }
  const int registered = libusb_hotplug_register_callback(
      context_,
      static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED |
                                        LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT),
      static_cast<libusb_hotplug_flag>(0), ids_.vendorId, LIBUSB_HOTPLUG_MATCH_ANY,
      LIBUSB_HOTPLUG_MATCH_ANY, &LibusbBus::OnHotplug, this, &hotplug_);
  if (registered != LIBUSB_SUCCESS) return KitStatusFromLibusb(registered);
  hotplugRegistered_ = true;
  return KIT_SUCCESS;
}

void LibusbBus::QueuePresentDevices() {
  if (watcher_) {
    watcher_->QueuePresent();  // its first listing, which the next ones are compared with
    return;
  }
  const std::optional<DeviceList> present =
      DeviceList::Matching(context_, [this](libusb_device* device) { return Reports(device); });
  if (!present) return;
  for (libusb_device* device : present->devices()) {
    changes_.Push({DeviceChange::Kind::Arrived, libusb_ref_device(device)});
  }
}

void LibusbBus::RunEvents() {
  while (!eventsEnding_) libusb_handle_events_completed(context_, nullptr);
}

void LibusbBus::RunWorker() {
  while (const std::optional<DeviceChange> change = changes_.Take()) {
    switch (change->kind) {
      case DeviceChange::Kind::Arrived:
        HandleArrival(change->device);
        break;
      case DeviceChange::Kind::Left:
        HandleLeaving(change->device);
        break;
      case DeviceChange::Kind::Relisted:
        HandleRelisting(change->device);
        break;
      case DeviceChange::Kind::EnumerationComplete:
        events_->EnumerationComplete();
        break;
    }
  }
}

void LibusbBus::HandleArrival(libusb_device* device) {
  if (present_.count(device) != 0) {  // listed and also announced by hotplug
    libusb_unref_device(device);
    return;
  }
  present_[device] = 0;
  libusb_device_handle* handle = nullptr;
  const int opened = OpenWithRetries(device, &handle);
  Report(device, opened, handle);
}

// Once more, without waiting for access: a driver bound after the device
// came (Windows), or a program that let it go, shows only now.
void LibusbBus::HandleRelisting(libusb_device* device) {
  libusb_unref_device(device);  // the event's own reference
  const auto found = present_.find(device);
  if (found == present_.end() || found->second != 0) return;
  libusb_device_handle* handle = nullptr;
  const int opened = libusb_open(device, &handle);
  Report(device, opened, handle);
}

void LibusbBus::Report(libusb_device* device, int opened, libusb_device_handle* handle) {
  if (opened == LIBUSB_ERROR_NO_DEVICE) return;  // gone again; its leaving follows
  if (opened != LIBUSB_SUCCESS) {
    RecordProblem(device, OpenStatusFromLibusb(opened));
    return;
  }
  ForgetProblem(device);
  auto openedDevice = std::make_shared<OpenedDevice>(handle, openHandles_);
  DeviceInfo info;
  if (!DescribeDevice(device, &info)) return;  // unconfigured: no interface to report

  const BusDeviceId id = ++lastId_;
  present_[device] = id;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    opened_[id] = std::move(openedDevice);
  }
  events_->Arrived(id, info);
}

// One problem per device, the latest: a device tried again on every listing
// is not reported once per try.
void LibusbBus::RecordProblem(libusb_device* device, DWORD status) {
  libusb_device_descriptor descriptor;
  libusb_get_device_descriptor(device, &descriptor);
  AccessProblem problem{descriptor.idVendor, descriptor.idProduct, DeviceLocation(device), status};
  std::lock_guard<std::mutex> lock(mutex_);
  const auto same =
      std::find_if(problems_.begin(), problems_.end(),
                   [&](const AccessProblem& each) { return each.location == problem.location; });
  if (same == problems_.end()) {
    problems_.push_back(std::move(problem));
  } else {
    *same = std::move(problem);
  }
}

void LibusbBus::ForgetProblem(libusb_device* device) {
  const std::string location = DeviceLocation(device);
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(problems_, [&](const AccessProblem& each) { return each.location == location; });
}

void LibusbBus::HandleLeaving(libusb_device* device) {
  libusb_unref_device(device);  // the event's own reference
  const auto found = present_.find(device);
  if (found == present_.end()) return;
  const BusDeviceId id = found->second;
  libusb_unref_device(found->first);
  present_.erase(found);
  if (id == 0) return;  // never reported

  std::shared_ptr<OpenedDevice> leaving;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto entry = opened_.find(id);
    leaving = std::move(entry->second);
    opened_.erase(entry);
  }
  events_->Left(id);
  // Releases the claims and closes the handle, unless a transfer still
  // holds it: that one ends with "no device" and closes it then.
  leaving.reset();
}

int LibusbBus::OpenWithRetries(libusb_device* device, libusb_device_handle** handle) {
  const std::uint64_t giveUpAt = clock::NowMs() + kAccessRetryMs;
  for (;;) {
    const int opened = libusb_open(device, handle);
    if (opened != LIBUSB_ERROR_ACCESS || stopping_ || clock::NowMs() >= giveUpAt) return opened;
    clock::Sleep(kAccessRetryPauseMs);
  }
}

std::shared_ptr<OpenedDevice> LibusbBus::Find(BusDeviceId device) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = opened_.find(device);
  return found == opened_.end() ? nullptr : found->second;
}

DWORD LibusbBus::ClaimInterface(BusDeviceId device, std::uint8_t interfaceNumber) {
  const std::shared_ptr<OpenedDevice> opened = Find(device);
  if (opened == nullptr) return KIT_DEVICE_GONE;
  return opened->Claim(interfaceNumber);
}

void LibusbBus::ReleaseInterface(BusDeviceId device, std::uint8_t interfaceNumber) {
  if (const std::shared_ptr<OpenedDevice> opened = Find(device)) opened->Release(interfaceNumber);
}

DWORD LibusbBus::Bulk(BusDeviceId device, std::uint8_t endpoint, std::uint8_t* data,
                      std::uint32_t size, std::uint32_t* moved, std::uint32_t timeoutMs) {
  std::uint32_t total = 0;
  DWORD status = KIT_SUCCESS;
  const std::shared_ptr<OpenedDevice> opened = Find(device);
  if (opened == nullptr) {
    status = KIT_DEVICE_GONE;
  } else if (data == nullptr && size != 0) {
    status = KIT_INVALID_ARGUMENT;
  } else {
    const Deadline deadline(timeoutMs);
    // One pass also for an empty request: it is a zero-length packet.
    do {
      const std::uint32_t piece = std::min(size - total, kLargestTransfer);
      unsigned int pieceTimeoutMs = 0;
      if (!deadline.Left(&pieceTimeoutMs)) {
        status = KIT_TIMEOUT;
        break;
      }
      int pieceMoved = 0;
      const int result = BulkTransfer(opened->handle(), endpoint, data + total,
                                      static_cast<int>(piece), &pieceMoved, pieceTimeoutMs);
      total += static_cast<std::uint32_t>(pieceMoved);
      if (result != LIBUSB_SUCCESS) {
        status = KitStatusFromLibusb(result);
        // A halted endpoint answers nothing until its halt is cleared.
        if (result == LIBUSB_ERROR_PIPE) libusb_clear_halt(opened->handle(), endpoint);
        if (result == LIBUSB_ERROR_IO && opened->HasLeft()) status = KIT_DEVICE_GONE;
        break;
      }
      // A short packet ends a read, as it would within one transfer.
      if (IsIn(endpoint) && static_cast<std::uint32_t>(pieceMoved) < piece) break;
    } while (total < size);
  }
  if (moved != nullptr) *moved = total;
  return status;
}

DWORD LibusbBus::Control(BusDeviceId device, const SetupPacket& setup, std::uint8_t* data,
                         std::uint32_t* moved, std::uint32_t timeoutMs) {
  if (moved != nullptr) *moved = 0;
  const std::shared_ptr<OpenedDevice> opened = Find(device);
  if (opened == nullptr) return KIT_DEVICE_GONE;
  if (data == nullptr && setup.wLength != 0) return KIT_INVALID_ARGUMENT;
  const int result = ControlTransfer(opened->handle(), setup, data, timeoutMs);
  if (result == LIBUSB_ERROR_IO && opened->HasLeft()) return KIT_DEVICE_GONE;
  if (result < 0) return KitStatusFromLibusb(result);
  if (moved != nullptr) *moved = static_cast<std::uint32_t>(result);
  return KIT_SUCCESS;
}

std::vector<AccessProblem> LibusbBus::AccessProblems() {
  std::lock_guard<std::mutex> lock(mutex_);
  return problems_;
}

}  // namespace corvane::kit
