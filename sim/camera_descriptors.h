// SPDX-License-Identifier: Apache-2.0
#pragma once
// The camera's USB descriptors: one configuration with four interfaces, of
// which interface 3 carries the camera link on bulk OUT 0x01 and bulk IN 0x81.
#include <cstdint>

#include "kit/bus.h"

namespace corvane::sim {

inline constexpr std::uint8_t kLinkOutEndpoint = 0x01;
inline constexpr std::uint8_t kLinkInEndpoint = 0x81;
// Interface 0's interrupt endpoint; the camera never has anything to say on it.
inline constexpr std::uint8_t kStatusEndpoint = 0x82;

kit::DeviceInfo CameraDescriptors(std::uint16_t productId);

}  // namespace corvane::sim
