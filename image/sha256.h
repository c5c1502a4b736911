// SPDX-License-Identifier: Apache-2.0
#pragma once
// SHA-256, so that a station's log names exactly which image went into a
// camera. Fed in pieces of any size.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace corvane {

class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  Sha256();
  void Add(const std::uint8_t* data, std::size_t size);
  // The digest of everything added; the object is spent afterwards.
  Digest Finish();

 private:
  void Compress(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> block_{};
  std::size_t blockFill_ = 0;
  std::uint64_t totalBytes_ = 0;
};

// The digest of `size` bytes as 64 lowercase hex digits.
std::string Sha256Hex(const std::uint8_t* data, std::size_t size);

}  // namespace corvane
