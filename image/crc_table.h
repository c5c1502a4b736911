// SPDX-License-Identifier: Apache-2.0
#pragma once
// The reflected CRC-32 table (polynomial 0xEDB88320), built at compile time.
#include <array>
#include <cstdint>

namespace corvane {

namespace detail {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < table.size(); ++n) {
    std::uint32_t entry = n;
    for (int round = 0; round < 8; ++round) {
      entry = (entry & 1u) ? (entry >> 1) ^ 0xEDB88320u : entry >> 1;
    }
    table[n] = entry;
  }
  return table;
}

}  // namespace detail

inline constexpr std::array<std::uint32_t, 256> CRC_TABLE = detail::MakeCrcTable();

static_assert(CRC_TABLE[1] == 0x77073096u);
static_assert(CRC_TABLE[128] == 0xEDB88320u);

}  // namespace corvane
