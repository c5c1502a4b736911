// SPDX-License-Identifier: Apache-2.0
#pragma once
// Every integer exchanged with the camera is little-endian.
#include <cstdint>
#include <vector>

namespace corvane::wire {

// Builds integers from bytes and splits them with shifts, so neither the host's byte order nor the
// pointer's alignment matters. Put and Get take no length: the caller ensures 2 or 4 bytes at the
// pointer, as the Append functions do by growing the vector first.
constexpr void PutLe16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr void PutLe32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

constexpr std::uint16_t GetLe16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

constexpr std::uint32_t GetLe32(const std::uint8_t* at) {
  // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
  // would reach the sign bit.
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// Appends the value's bytes at the end of `out`.
inline void AppendLe16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.resize(out.size() + 2);
  // The address is taken after the resize, which may move the storage.
  PutLe16(out.data() + out.size() - 2, value);
}

inline void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.resize(out.size() + 4);
  PutLe32(out.data() + out.size() - 4, value);
}

}  // namespace corvane::wire
