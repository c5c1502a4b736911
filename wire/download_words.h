// SPDX-License-Identifier: Apache-2.0
#pragma once
// The 32-bit words of the download commands: CMD_BEGIN_DOWNLOAD's payload,
// the image length; and the signed reply of both download commands, where a
// negative word is the camera's refusal.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace corvane::wire {

inline constexpr std::size_t kDownloadWordSize = 4;
using DownloadWordBytes = std::array<std::uint8_t, kDownloadWordSize>;

DownloadWordBytes EncodeImageLength(std::uint32_t length);
// Nothing unless exactly 4 bytes arrived.
std::optional<std::uint32_t> DecodeImageLength(std::span<const std::uint8_t> bytes);

DownloadWordBytes EncodeReplyWord(std::int32_t word);
// Nothing unless exactly 4 bytes arrived.
std::optional<std::int32_t> DecodeReplyWord(std::span<const std::uint8_t> bytes);

}  // namespace corvane::wire
