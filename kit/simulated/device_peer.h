// SPDX-License-Identifier: Apache-2.0
#pragma once
// The device's side of USB, as a carrier sees it: descriptors, and answers
// to the transfers that reach its endpoints. The simulated bus carries such a
// peer; so does the emulated usbdevfs device of the libusb tests. A peer
// knows nothing of the carrier beyond this interface.
#include <cstdint>
#include <functional>

#include "kit/bus.h"

namespace corvane::kit {

struct PeerAnswer {
  enum class Kind { Ok, Stall, Timeout, Error };
  Kind kind = Kind::Ok;
  std::uint32_t moved = 0;  // bytes accepted (OUT) or delivered (IN)
};

class DevicePeer {
 public:
  virtual ~DevicePeer() = default;
  virtual DeviceInfo Descriptors() const = 0;
  // Host to device on a bulk OUT endpoint.
  virtual PeerAnswer BulkOut(std::uint8_t endpoint, const std::uint8_t* data,
                             std::uint32_t size) = 0;
  // Device to host on a bulk IN endpoint; at most `size` bytes into `data`.
  virtual PeerAnswer BulkIn(std::uint8_t endpoint, std::uint8_t* data, std::uint32_t size) = 0;
  // A control request on endpoint 0; `data` holds wLength bytes for either
  // direction.
  virtual PeerAnswer Control(const SetupPacket& setup, std::uint8_t* data) = 0;
  // The carrier gives the peer a way to pull itself out (a fault that
  // unplugs the device at a chosen moment). The handler may be called from
  // within a transfer call and must not block on it.
  virtual void SetUnplugHandler(std::function<void()> unplug) = 0;
};

}  // namespace corvane::kit
