// SPDX-License-Identifier: Apache-2.0
#pragma once
// The devices libusb lists at one moment that the bus reports, each held by
// a reference of the list's own (so no device's address is reused while it
// is listed), in address order for comparing two listings.
#include <libusb.h>

#include <functional>
#include <optional>
#include <vector>

namespace corvane::kit {

class DeviceList {
 public:
  using Filter = std::function<bool(libusb_device*)>;

  DeviceList() = default;
  // Nothing when libusb cannot list the devices now.
  static std::optional<DeviceList> Matching(libusb_context* context, const Filter& reports);
  ~DeviceList();
  DeviceList(DeviceList&& other) noexcept;
  DeviceList& operator=(DeviceList&& other) noexcept;
  DeviceList(const DeviceList&) = delete;
  DeviceList& operator=(const DeviceList&) = delete;

  const std::vector<libusb_device*>& devices() const { return devices_; }
  // This list's devices that `other` does not hold.
  std::vector<libusb_device*> Without(const DeviceList& other) const;
  // This list's devices that `other` holds as well.
  std::vector<libusb_device*> AlsoIn(const DeviceList& other) const;

 private:
  void Release();

  std::vector<libusb_device*> devices_;
};

}  // namespace corvane::kit
