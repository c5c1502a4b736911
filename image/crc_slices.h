// SPDX-License-Identifier: Apache-2.0
#pragma once
// Tables for stepping several bytes per round, derived from the byte step's:
// slice k gives what k further zero bytes do to entry n of CRC_TABLE, so byte
// j of an eight-byte round goes through slice 7 - j.
#include <array>
#include <cstdint>

#include "image/crc_table.h"

namespace corvane::crc {

using CrcSlices = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr CrcSlices MakeCrcSlices() {
  CrcSlices slices{};
  slices[0] = CRC_TABLE;
  for (std::size_t k = 1; k < slices.size(); ++k) {
    for (std::size_t n = 0; n < 256; ++n) {
      const std::uint32_t previous = slices[k - 1][n];
      slices[k][n] = CRC_TABLE[previous & 0xFFu] ^ (previous >> 8);
    }
  }
  return slices;
}

inline constexpr CrcSlices CRC_SLICES = MakeCrcSlices();

}  // namespace corvane::crc
