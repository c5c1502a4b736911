// SPDX-License-Identifier: Apache-2.0
#include "wire/device_number_text.h"

#include <cstdio>

namespace corvane {

std::string DeviceNumberText(std::uint32_t deviceNumber) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<std::int32_t>(deviceNumber)));
  return text;
}

std::optional<std::uint32_t> ParseDeviceNumberText(const std::string& text) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::size_t first = negative ? 1 : 0;
  if (text.size() == first) return std::nullopt;

  const std::uint64_t limit = negative ? 0x80000000u : 0xFFFFFFFFu;
  std::uint64_t magnitude = 0;
  for (std::size_t i = first; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (magnitude > limit) return std::nullopt;
  }
  const auto value = static_cast<std::uint32_t>(magnitude);
  return negative ? static_cast<std::uint32_t>(0u - value) : value;
}

}  // namespace corvane
