// SPDX-License-Identifier: Apache-2.0
#pragma once
// The kit's handles carry no USB address, so traces and captures number the
// devices in the order they first show up, from 1 (USB addresses end at 127).
// Not thread-safe: the trace sinks that use it already serialise their calls.
#include <cstdint>
#include <map>

#include "kit/wdu.h"

namespace corvane::kit::capture {

class DeviceAddresses {
 public:
  std::uint8_t Of(WDU_DEVICE_HANDLE device) {
    auto [entry, added] = addresses_.emplace(device, 0);
    if (added) entry->second = static_cast<std::uint8_t>(1 + (addresses_.size() - 1) % 127);
    return entry->second;
  }

 private:
  std::map<WDU_DEVICE_HANDLE, std::uint8_t> addresses_;
};

}  // namespace corvane::kit::capture
