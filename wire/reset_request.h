// SPDX-License-Identifier: Apache-2.0
#pragma once
// The vendor request that puts the camera's link back to its idle state: a
// control transfer on the default pipe with no data stage.
#include <array>
#include <cstddef>
#include <cstdint>

#include "wire/little_endian.h"
#include "wire/usb_ids.h"

namespace corvane::wire {

// A standard USB setup packet, 8 bytes.
struct SetupPacketFields {
  static constexpr std::size_t kSize = 8;

  std::uint8_t bmRequestType = 0;
  std::uint8_t bRequest = 0;
  std::uint16_t wValue = 0;
  std::uint16_t wIndex = 0;
  std::uint16_t wLength = 0;

  friend constexpr bool operator==(const SetupPacketFields&, const SetupPacketFields&) = default;
};

// Host to device, vendor request, recipient interface; request 0 to the
// camera interface.
inline constexpr SetupPacketFields kResetRequest{0x41, 0x00, 0x0000, kCameraInterfaceNumber,
                                                 0x0000};

constexpr std::array<std::uint8_t, SetupPacketFields::kSize> EncodeSetupPacket(
    const SetupPacketFields& fields) {
  std::array<std::uint8_t, SetupPacketFields::kSize> bytes{fields.bmRequestType, fields.bRequest};
  PutLe16(bytes.data() + 2, fields.wValue);
  PutLe16(bytes.data() + 4, fields.wIndex);
  PutLe16(bytes.data() + 6, fields.wLength);
  return bytes;
}

constexpr SetupPacketFields DecodeSetupPacket(const std::array<std::uint8_t, 8>& bytes) {
  return SetupPacketFields{bytes[0], bytes[1], GetLe16(bytes.data() + 2), GetLe16(bytes.data() + 4),
                           GetLe16(bytes.data() + 6)};
}

inline constexpr std::array<std::uint8_t, SetupPacketFields::kSize> kResetSetupPacket =
    EncodeSetupPacket(kResetRequest);

}  // namespace corvane::wire
