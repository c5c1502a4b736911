#include "cli/camera_info_text.h"

namespace corvane::cli {

std::string CameraInfoText(const std::uint8_t* cameraInfo) {
  constexpr int kCameraInfoSize = 30;
  std::string text;
  for (int i = 0; i < kCameraInfoSize && cameraInfo[i] != 0; ++i) {
    const std::uint8_t byte = cameraInfo[i];
    text += (byte >= 0x20 && byte < 0x7F) ? static_cast<char>(byte) : '.';
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace corvane::cli
