// SPDX-License-Identifier: Apache-2.0
#include "image/image_builder.h"

#include <limits>

#include "image/crc.h"
#include "image/markers.h"

namespace corvane {

// Lays out an image as marker text, zero byte, payload and checksum, so the checksum covers the
// marker too. BuildImage fills the vector, then AppendChecksum measures it, computes over all of
// it and extends it.
ResultCode AppendChecksum(std::vector<std::uint8_t>& bytes, std::int32_t family) {
  if (FindNoticeMarker(family) == nullptr) return kInvalidArg;
  // Keeps room for the 4 checksum bytes: 4294967291 bytes are the most accepted, ending at
  // 4294967295.
  if (bytes.size() > std::numeric_limits<std::uint32_t>::max() - 4) return kInvalidArg;

  const auto length = static_cast<std::uint32_t>(bytes.size());
  std::uint32_t checksum = 0;
  if (family == 2) {
    std::uint32_t reg = 0xFFFFFFFFu;
    CrcUpdateRaw(&reg, bytes.data(), length);
    checksum = ~reg;
  } else {
    CrcUpdateRaw(&checksum, bytes.data(), length);
  }
  // Shifts of 0, 8, 16 and 24 turn 0x11223344 into 44 33 22 11.
  for (int shift = 0; shift < 32; shift += 8) {
    bytes.push_back(static_cast<std::uint8_t>(checksum >> shift));
  }
  return kOk;
}

std::optional<std::vector<std::uint8_t>> BuildImage(std::int32_t family,
                                                    std::span<const std::uint8_t> payload) {
  const NoticeMarker* marker = FindNoticeMarker(family);
  if (marker == nullptr) return std::nullopt;

  std::vector<std::uint8_t> image(marker->text.begin(), marker->text.end());
  image.push_back(0);
  image.insert(image.end(), payload.begin(), payload.end());
  if (Failed(AppendChecksum(image, family))) return std::nullopt;
  return image;
}

}  // namespace corvane
