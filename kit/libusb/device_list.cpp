// SPDX-License-Identifier: Apache-2.0
#include "kit/libusb/device_list.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace corvane::kit {

// Takes filtered snapshots of libusb's devices and compares them by pointer. Matching references
// and sorts what passes the filter, and the set operations in Without and AlsoIn rely on that
// order. Their results borrow the list's references, so a caller that keeps a pointer longer takes
// its own.
std::optional<DeviceList> DeviceList::Matching(libusb_context* context, const Filter& reports) {
  libusb_device** listed = nullptr;
  const ssize_t count = libusb_get_device_list(context, &listed);
  if (count < 0) return std::nullopt;
  DeviceList matching;
  for (ssize_t i = 0; i < count; ++i) {
    if (reports(listed[i])) matching.devices_.push_back(libusb_ref_device(listed[i]));
  }
  // The 1 drops libusb's own reference on every listed device; the matching ones live on by the
  // reference taken above.
  libusb_free_device_list(listed, 1);
  std::sort(matching.devices_.begin(), matching.devices_.end());
  return matching;
}

DeviceList::~DeviceList() {
  Release();
}

// The exchange leaves the source empty, so each reference is released once.
DeviceList::DeviceList(DeviceList&& other) noexcept : devices_(std::exchange(other.devices_, {})) {}

DeviceList& DeviceList::operator=(DeviceList&& other) noexcept {
  if (this != &other) {
    Release();
    devices_ = std::exchange(other.devices_, {});
  }
  return *this;
}

std::vector<libusb_device*> DeviceList::Without(const DeviceList& other) const {
  std::vector<libusb_device*> only;
  // With {A, B} here and {B, C} in other, only A remains.
  std::set_difference(devices_.begin(), devices_.end(), other.devices_.begin(),
                      other.devices_.end(), std::back_inserter(only));
  return only;
}

std::vector<libusb_device*> DeviceList::AlsoIn(const DeviceList& other) const {
  std::vector<libusb_device*> both;
  std::set_intersection(devices_.begin(), devices_.end(), other.devices_.begin(),
                        other.devices_.end(), std::back_inserter(both));
  return both;
}

void DeviceList::Release() {
  for (libusb_device* device : devices_) libusb_unref_device(device);
  devices_.clear();
}

}  // namespace corvane::kit
