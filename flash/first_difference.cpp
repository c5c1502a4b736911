// SPDX-License-Identifier: Apache-2.0
#include "flash/first_difference.h"

#include <algorithm>
#include <cstring>

namespace corvane {

std::optional<std::uint32_t> FirstDifference(const std::uint8_t* a, const std::uint8_t* b,
                                             std::uint32_t length) {
  // memcmp runs at memory speed but only tells that a chunk differs; the
  // chunk is small enough to search byte by byte once it does.
  constexpr std::uint32_t kChunk = 64u << 10;
  for (std::uint32_t at = 0; at < length;) {
    // Never past the length, so the offset cannot wrap.
    const std::uint32_t size = std::min(kChunk, length - at);
    if (std::memcmp(a + at, b + at, size) != 0) {
      return static_cast<std::uint32_t>(std::mismatch(a + at, a + at + size, b + at).first - a);
    }
    at += size;
  }
  return std::nullopt;
}

}  // namespace corvane
