// SPDX-License-Identifier: Apache-2.0
#pragma once
// What makes one virtual camera differ from another.
#include <cstddef>
#include <cstdint>
#include <string>

#include "wire/usb_ids.h"

namespace corvane::sim {

// An info text naming a model of the family (0, 1 or 2): "QMC", "QME" or
// "QMA". Other values give a text with no model tag.
std::string DefaultCameraInfo(int family);

struct CameraSettings {
  std::uint32_t deviceNumber = 1;
  std::uint16_t linkTag = 1;
  // The CameraInfo reply: the first 30 bytes, padded with 0 bytes.
  std::string info = DefaultCameraInfo(2);
  // Answered to every header; 0 or negative refuses every framed transfer.
  std::int32_t stepSize = 512;
  // Large enough for real images; the flash is not allocated up front.
  std::uint32_t flashCapacity = 64u << 20;
  // Clock time from an accepted image to 100 per cent.
  std::uint32_t programmingMs = 3000;
  std::uint16_t productId = wire::kCameraProductIds[0];
  // Clock time the camera takes before it answers the read of an identity
  // reply: a camera slow to come up.
  std::uint32_t identityDelayMs = 0;
};

// A camera of the family with the given deviceNumber, default otherwise.
CameraSettings SettingsForFamily(int family, std::uint32_t deviceNumber);

}  // namespace corvane::sim
