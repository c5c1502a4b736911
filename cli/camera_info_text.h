// SPDX-License-Identifier: Apache-2.0
#pragma once
// The printable part of a camera's 30-byte CameraInfo, for listing.
#include <cstdint>
#include <string>

namespace corvane::cli {

// The text up to its first zero byte, every other byte outside printable
// ASCII shown as '.', trailing spaces dropped.
std::string CameraInfoText(const std::uint8_t* cameraInfo /* 30 bytes */);
// Asks the camera for its info: the text, empty when it did not answer.
std::string AskCameraInfo(std::uint32_t deviceNumber);

}  // namespace corvane::cli
