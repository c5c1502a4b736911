// SPDX-License-Identifier: Apache-2.0
#pragma once
// The kit's bus over libusb 1.0 (written for 1.0.26, Debian 12).
//
// Which devices it reports: only those with the vendor and one of the product
// identifiers its creator gives it. The kit's match table narrows
// further; the bus does not open every device on the machine (the vendor
// identifier is shared by many hobby devices), so no unrelated device is
// held open or reported as a permission problem.
//
// Threads: a libusb event thread of the bus's runs libusb's event handling,
// where the hotplug callback only takes a reference to the device and
// queues it, and where every transfer completes. Where libusb has no
// hotplug, a watcher thread lists the devices again and queues what changed,
// woken by the system's notices (a thread of theirs). A worker thread of the
// bus's opens the queued devices, reads their descriptors and makes every
// BusEvents call, so no event call ever runs inside libusb's event handling
// (where synchronous transfers fail). Transfers run on the caller's thread
// and wait for their completion.
#include <libusb.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "kit/bus.h"
#include "kit/libusb/device_change_queue.h"
#include "kit/libusb/device_change_watch.h"
#include "kit/libusb/device_list_watcher.h"
#include "kit/libusb/opened_device.h"

namespace corvane::kit {

class LibusbBus final : public Bus {
 public:
  // usbfs counts every transfer in flight on the machine, buffer and
  // bookkeeping, against one cap (16 MiB by default) and refuses what would
  // pass it; a bulk request is carried in pieces well below that, invisibly
  // to the caller.
  static constexpr std::uint32_t kLargestTransfer = 8u * 1024 * 1024;
  // udev grants access a moment after the device appears; on Windows the
  // program that held the device may be letting it go.
  static constexpr std::uint32_t kAccessRetryMs = 2000;
  static constexpr std::uint32_t kAccessRetryPauseMs = 100;

  explicit LibusbBus(DeviceIds ids, DeviceChangeWatch watch = {})
      : ids_(std::move(ids)), watch_(watch) {}
  ~LibusbBus() override;
  LibusbBus(const LibusbBus&) = delete;
  LibusbBus& operator=(const LibusbBus&) = delete;

  DWORD Start(BusEvents& events) override;
  void Stop() override;

  DWORD ClaimInterface(BusDeviceId device, std::uint8_t interfaceNumber) override;
  void ReleaseInterface(BusDeviceId device, std::uint8_t interfaceNumber) override;
  DWORD Bulk(BusDeviceId device, std::uint8_t endpoint, std::uint8_t* data, std::uint32_t size,
             std::uint32_t* moved, std::uint32_t timeoutMs) override;
  DWORD Control(BusDeviceId device, const SetupPacket& setup, std::uint8_t* data,
                std::uint32_t* moved, std::uint32_t timeoutMs) override;
  std::vector<AccessProblem> AccessProblems() override;

 private:
  static int OnHotplug(libusb_context* context, libusb_device* device, libusb_hotplug_event event,
                       void* self);
  DWORD WatchChanges();
  void QueuePresentDevices();
  void RunEvents();
  void RunWorker();
  void HandleArrival(libusb_device* device);
  void HandleRelisting(libusb_device* device);
  // Reports the device as arrived when `opened` says it opened, else keeps why not.
  void Report(libusb_device* device, int opened, libusb_device_handle* handle);
  void RecordProblem(libusb_device* device, DWORD status);
  void ForgetProblem(libusb_device* device);
  void HandleLeaving(libusb_device* device);
  int OpenWithRetries(libusb_device* device, libusb_device_handle** handle);
  std::shared_ptr<OpenedDevice> Find(BusDeviceId device);
  bool Reports(libusb_device* device) const;

  const DeviceIds ids_;
  const DeviceChangeWatch watch_;

  libusb_context* context_ = nullptr;
  BusEvents* events_ = nullptr;
  bool hotplugRegistered_ = false;
  libusb_hotplug_callback_handle hotplug_{};
  std::optional<DeviceListWatcher> watcher_;  // where hotplug is not used
  std::atomic<bool> stopping_{false};         // the worker ends
  std::atomic<bool> eventsEnding_{false};     // the event thread ends, after the last transfer
  std::thread eventThread_;
  std::thread worker_;
  DeviceChangeQueue changes_;
  OpenHandleCount openHandles_;

  // The worker's own: every device reported to it and still present, with
  // the id it was given (0 when it could not be opened, so far: a listing
  // tries it again). Holds a reference.
  std::map<libusb_device*, BusDeviceId> present_;
  BusDeviceId lastId_ = 0;

  std::mutex mutex_;  // guards opened_ and problems_
  std::map<BusDeviceId, std::shared_ptr<OpenedDevice>> opened_;
  std::vector<AccessProblem> problems_;
};

}  // namespace corvane::kit
