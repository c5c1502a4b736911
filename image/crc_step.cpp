// SPDX-License-Identifier: Apache-2.0
#include <cstring>

#include "image/crc_kernels.h"
#include "image/crc_slices.h"

namespace corvane::crc {

std::uint32_t StepBytes(std::uint32_t reg, const std::uint8_t* data, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    reg = CRC_TABLE[(reg ^ data[i]) & 0xFFu] ^ (reg >> 8);
  }
  return reg;
}

std::uint32_t SliceBy8(std::uint32_t reg, const std::uint8_t* data, std::size_t length) {
  const CrcSlices& s = CRC_SLICES;
  for (; length >= 8; data += 8, length -= 8) {
    // The register meets the first four bytes, read as the step reads them.
    const std::uint32_t low = reg ^ (std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 |
                                     std::uint32_t{data[2]} << 16 | std::uint32_t{data[3]} << 24);
    reg = s[7][low & 0xFFu] ^ s[6][(low >> 8) & 0xFFu] ^ s[5][(low >> 16) & 0xFFu] ^
          s[4][low >> 24] ^ s[3][data[4]] ^ s[2][data[5]] ^ s[1][data[6]] ^ s[0][data[7]];
  }
  return StepBytes(reg, data, length);
}

}  // namespace corvane::crc

namespace corvane::crc {

std::uint32_t Feed(std::uint32_t reg, const std::uint8_t* data, std::size_t length) {
  // Below a few rounds the fold's fixed cost (constants, the last block
  // stepped by table) outweighs what it saves.
  constexpr std::size_t kFoldFrom = 256;
  if (length >= kFoldFrom && CarrylessAvailable()) {
    const std::size_t folded = length & ~std::size_t{15};
    reg = FoldCarryless(reg, data, folded);
    data += folded;
    length -= folded;
  }
  return SliceBy8(reg, data, length);
}

}  // namespace corvane::crc
