// SPDX-License-Identifier: Apache-2.0
#include "cli/camera_info_text.h"

#include <span>

#include "link/commands.h"
#include "wire/camera_info.h"

namespace corvane::cli {

std::string CameraInfoText(const std::uint8_t* cameraInfo) {
  const std::string_view info =
      *wire::DecodeCameraInfo(std::span(cameraInfo, wire::kCameraInfoSize));
  std::string text;
  for (const char character : info) {
    // The cast makes bytes from 0x80 up compare as 128 to 255 even where char is signed.
    const auto byte = static_cast<std::uint8_t>(character);
    text += (byte >= 0x20 && byte < 0x7F) ? character : '.';
  }
  // For text that is empty or all spaces the search gives npos, and npos + 1 wraps to 0, so
  // erase(0) clears it.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string AskCameraInfo(std::uint32_t deviceNumber) {
  std::uint8_t info[wire::kCameraInfoSize] = {};
  return Succeeded(QueryCameraInfo(deviceNumber, info)) ? CameraInfoText(info) : std::string();
}

}  // namespace corvane::cli
