// SPDX-License-Identifier: Apache-2.0
#pragma once
// One opened device: its libusb handle and the interfaces claimed on it.
// Shared by the bus and every transfer running on it; the last owner to let
// go releases the claims and closes the handle, so a removal never closes a
// handle under a transfer that is still running.
#include <libusb.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>

#include "kit/wdu.h"

namespace corvane::kit {

// Counts the handles still open, so that the bus can wait for the last one
// before it ends its libusb context.
class OpenHandleCount {
 public:
  void Add();
  void Remove();
  void WaitForNone();

 private:
  std::mutex mutex_;
  std::condition_variable none_;
  int count_ = 0;
};

class OpenedDevice {
 public:
  OpenedDevice(libusb_device_handle* handle, OpenHandleCount& count);
  ~OpenedDevice();
  OpenedDevice(const OpenedDevice&) = delete;
  OpenedDevice& operator=(const OpenedDevice&) = delete;

  libusb_device_handle* handle() const { return handle_; }
  // Detaches a kernel driver bound to the interface first.
  DWORD Claim(std::uint8_t interfaceNumber);
  void Release(std::uint8_t interfaceNumber);
  // Whether the device has left the bus. A transfer cut by the device's
  // leaving often ends as a plain I/O error before the kernel has seen the
  // disconnect, so this gives the kernel up to kLeavingSettleMs to see it.
  bool HasLeft() const;

  static constexpr std::uint32_t kLeavingSettleMs = 500;
  static constexpr std::uint32_t kLeavingPollMs = 10;

 private:
  libusb_device_handle* const handle_;
  OpenHandleCount& count_;
  bool autoDetach_;
  std::mutex mutex_;
  std::set<std::uint8_t> claimed_;
};

}  // namespace corvane::kit
