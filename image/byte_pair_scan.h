// SPDX-License-Identifier: Apache-2.0
#pragma once
// Finds, one after another, the offsets where a given pair of bytes starts.
// The buffer is tested 64 bytes at a time and the hits of a block are kept,
// so a pair that turns up often costs a bit test rather than a call.
#include <cstddef>
#include <cstdint>

namespace corvane {

class BytePairScan {
 public:
  BytePairScan(const std::uint8_t* data, std::size_t length, std::uint8_t first,
               std::uint8_t second)
      : data_(data), length_(length), first_(first), second_(second) {
    Load(0);
  }

  // The first offset at or after `at` where `first` is followed by
  // `second`, or the length when there is none.
  std::size_t Next(std::size_t at);

 private:
  // Moves to the first 64-byte block from `start` on that holds a hit, or
  // past the end, and sets hits_ for it.
  void Load(std::size_t start);

  const std::uint8_t* data_;
  std::size_t length_;
  std::uint8_t first_;
  std::uint8_t second_;
  std::size_t block_ = 0;
  std::uint64_t hits_ = 0;  // bit i: a pair starts at data_[block_ + i]
};

}  // namespace corvane
