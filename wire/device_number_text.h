// SPDX-License-Identifier: Apache-2.0
#pragma once
// The text by which the device list names a camera: its deviceNumber as a
// signed decimal, exactly as "%d" writes it, and the way back.
#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

std::string DeviceNumberText(std::uint32_t deviceNumber);

// The deviceNumber the camera reported, from a list entry's text: an optional
// minus sign and decimal digits only, from -2147483648 to 4294967295 ("-1" is
// 0xFFFFFFFF). Nothing for any other text, the empty one included.
std::optional<std::uint32_t> ParseDeviceNumberText(const std::string& text);

}  // namespace corvane
