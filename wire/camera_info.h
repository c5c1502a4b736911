// SPDX-License-Identifier: Apache-2.0
#pragma once
// CameraInfo, the reply to CMD_GET_INFO: 30 bytes holding a text that names
// the camera model, ended by the first 0 byte or by the end of the reply.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace corvane::wire {

inline constexpr std::size_t kCameraInfoSize = 30;
using CameraInfoBytes = std::array<std::uint8_t, kCameraInfoSize>;

// The first 30 bytes of the text, padded with 0 bytes.
CameraInfoBytes EncodeCameraInfo(std::string_view text);
// The text up to its first 0 byte; nothing unless exactly 30 bytes arrived.
std::optional<std::string_view> DecodeCameraInfo(std::span<const std::uint8_t> bytes);

}  // namespace corvane::wire
