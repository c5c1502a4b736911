// SPDX-License-Identifier: Apache-2.0
#pragma once
#include <cstdint>
#include <random>
#include <vector>

namespace corvane {

// Reproducible pseudo-random bytes: the same seed gives the same buffer.
inline std::vector<std::uint8_t> RandomBytes(std::size_t length, std::uint32_t seed) {
  std::mt19937 engine(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::uint8_t> bytes(length);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(engine));
  return bytes;
}

// The same, eight bytes per draw, for buffers of many megabytes.
inline std::vector<std::uint8_t> QuickRandomBytes(std::size_t length, std::uint32_t seed) {
  std::mt19937_64 engine(seed);
  std::vector<std::uint8_t> bytes(length);
  for (std::size_t i = 0; i < length; i += 8) {
    const std::uint64_t word = engine();
    for (std::size_t j = 0; j < 8 && i + j < length; ++j)
      bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
  }
  return bytes;
}

inline void AppendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace corvane
