// SPDX-License-Identifier: Apache-2.0
#include "wire/download_words.h"

#include "wire/little_endian.h"

namespace corvane::wire {

// Packs and unpacks single 32-bit words. The signed reply goes through the unsigned length
// functions, so both share one byte order and one size check.
DownloadWordBytes EncodeImageLength(std::uint32_t length) {
  DownloadWordBytes bytes{};
  PutLe32(bytes.data(), length);
  return bytes;
}

std::optional<std::uint32_t> DecodeImageLength(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kDownloadWordSize) return std::nullopt;
  return GetLe32(bytes.data());
}

DownloadWordBytes EncodeReplyWord(std::int32_t word) {
  // The cast keeps the bit pattern: -1 becomes 0xFFFFFFFF, and DecodeReplyWord's cast turns that
  // back into -1.
  return EncodeImageLength(static_cast<std::uint32_t>(word));
}

std::optional<std::int32_t> DecodeReplyWord(std::span<const std::uint8_t> bytes) {
  const std::optional<std::uint32_t> word = DecodeImageLength(bytes);
  if (!word) return std::nullopt;
  return static_cast<std::int32_t>(*word);
}

}  // namespace corvane::wire
