// SPDX-License-Identifier: Apache-2.0
#include "wire/camera_info.h"

#include <algorithm>

namespace corvane::wire {

// Turns a text into the fixed-size reply and back; the way back returns a view into the caller's
// bytes, which must outlive it.
CameraInfoBytes EncodeCameraInfo(std::string_view text) {
  CameraInfoBytes bytes{};
  std::copy_n(text.begin(), std::min(text.size(), kCameraInfoSize), bytes.begin());
  return bytes;
}

std::optional<std::string_view> DecodeCameraInfo(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kCameraInfoSize) return std::nullopt;
  // With no 0 byte present, find returns the end and the view spans all 30 bytes.
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return std::string_view(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<std::size_t>(end - bytes.begin()));
}

}  // namespace corvane::wire
