// SPDX-License-Identifier: Apache-2.0
#include "kit/libusb/opened_device.h"

#include "kit/libusb/status.h"
#include "platform/clock.h"

namespace corvane::kit {

void OpenHandleCount::Add() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++count_;
}

void OpenHandleCount::Remove() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (--count_ == 0) none_.notify_all();
}

void OpenHandleCount::WaitForNone() {
  std::unique_lock<std::mutex> lock(mutex_);
  none_.wait(lock, [this] { return count_ == 0; });
}

OpenedDevice::OpenedDevice(libusb_device_handle* handle, OpenHandleCount& count)
    : handle_(handle),
      count_(count),
      // Where libusb cannot detach by itself, Claim does it by hand.
      autoDetach_(libusb_set_auto_detach_kernel_driver(handle, 1) == LIBUSB_SUCCESS) {
  count_.Add();
}

OpenedDevice::~OpenedDevice() {
  // After a removal these fail with "no device"; the close still frees the handle.
  for (std::uint8_t interfaceNumber : claimed_) libusb_release_interface(handle_, interfaceNumber);
  libusb_close(handle_);
  count_.Remove();
}

DWORD OpenedDevice::Claim(std::uint8_t interfaceNumber) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (claimed_.count(interfaceNumber) != 0) return KIT_SUCCESS;
  if (!autoDetach_ && libusb_kernel_driver_active(handle_, interfaceNumber) == 1) {
    const int detached = libusb_detach_kernel_driver(handle_, interfaceNumber);
    if (detached != LIBUSB_SUCCESS) return KitStatusFromLibusb(detached);
  }
  const int claimed = libusb_claim_interface(handle_, interfaceNumber);
  if (claimed != LIBUSB_SUCCESS) return KitStatusFromLibusb(claimed);
  claimed_.insert(interfaceNumber);
  return KIT_SUCCESS;
}

void OpenedDevice::Release(std::uint8_t interfaceNumber) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (claimed_.erase(interfaceNumber) != 0) libusb_release_interface(handle_, interfaceNumber);
}

bool OpenedDevice::HasLeft() const {
  const std::uint64_t giveUpAt = clock::NowMs() + kLeavingSettleMs;
  for (;;) {
    // Asks usbfs without bus traffic; once the device is gone every request
    // on its node answers "no device".
    if (libusb_kernel_driver_active(handle_, 0) == LIBUSB_ERROR_NO_DEVICE) return true;
    if (clock::NowMs() >= giveUpAt) return false;
    clock::Sleep(kLeavingPollMs);
  }
}

}  // namespace corvane::kit
