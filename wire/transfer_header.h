// SPDX-License-Identifier: Apache-2.0
#pragma once
// The framing's two 8-byte messages: the TransferHeader the host sends on the
// OUT pipe before every block, and the step-size answer the camera returns on
// the IN pipe.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

namespace corvane::wire {

// Host to camera: +n when the host is about to read n bytes, -n when it is
// about to write n; then a reserved word of 0, which the camera ignores.
struct TransferHeader {
  static constexpr std::size_t kSize = 8;
  static constexpr std::size_t kLengthOffset = 0;
  static constexpr std::size_t kReservedOffset = 4;
  // The most bytes one block can carry: the length is signed.
  static constexpr std::uint32_t kMaxLength = std::numeric_limits<std::int32_t>::max();

  std::int32_t length = 0;
};

// Camera to host: the largest data piece it takes per bulk transfer; 0 (or
// anything not positive) refuses the block. The second word is 0 and is not
// examined.
struct StepSizeAnswer {
  static constexpr std::size_t kSize = 8;
  static constexpr std::size_t kStepSizeOffset = 0;

  std::int32_t stepSize = 0;
};

using FramingBytes = std::array<std::uint8_t, TransferHeader::kSize>;
static_assert(StepSizeAnswer::kSize == TransferHeader::kSize,
              "the answer is read into the header's area");

FramingBytes EncodeTransferHeader(TransferHeader header);
// Nothing unless exactly 8 bytes arrived.
std::optional<TransferHeader> DecodeTransferHeader(std::span<const std::uint8_t> bytes);

FramingBytes EncodeStepSizeAnswer(StepSizeAnswer answer);
// Nothing unless exactly 8 bytes arrived.
std::optional<StepSizeAnswer> DecodeStepSizeAnswer(std::span<const std::uint8_t> bytes);

}  // namespace corvane::wire
