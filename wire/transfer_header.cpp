// SPDX-License-Identifier: Apache-2.0
#include "wire/transfer_header.h"

#include "wire/little_endian.h"

namespace corvane::wire {
namespace {

// Both framing messages begin with one signed word, so two helpers do the packing and the size
// check, and the public functions wrap them in the matching type. Zero and negative words pass
// through as they are, for the caller to judge.
FramingBytes FirstWord(std::int32_t value) {
  // The zeroed array already supplies the second word; only the first is written.
  FramingBytes bytes{};
  PutLe32(bytes.data(), static_cast<std::uint32_t>(value));
  return bytes;
}

std::optional<std::int32_t> ReadFirstWord(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != TransferHeader::kSize) return std::nullopt;
  return static_cast<std::int32_t>(GetLe32(bytes.data()));
}

}  // namespace

FramingBytes EncodeTransferHeader(TransferHeader header) {
  // Announcing a write of 512 bytes, length is -512 and the bytes are 00 FE FF FF 00 00 00 00.
  return FirstWord(header.length);
}

std::optional<TransferHeader> DecodeTransferHeader(std::span<const std::uint8_t> bytes) {
  const std::optional<std::int32_t> length = ReadFirstWord(bytes);
  if (!length) return std::nullopt;
  return TransferHeader{*length};
}

FramingBytes EncodeStepSizeAnswer(StepSizeAnswer answer) {
  return FirstWord(answer.stepSize);
}

std::optional<StepSizeAnswer> DecodeStepSizeAnswer(std::span<const std::uint8_t> bytes) {
  const std::optional<std::int32_t> stepSize = ReadFirstWord(bytes);
  if (!stepSize) return std::nullopt;
  return StepSizeAnswer{*stepSize};
}

}  // namespace corvane::wire
