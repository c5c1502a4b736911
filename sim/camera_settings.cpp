// SPDX-License-Identifier: Apache-2.0
#include "sim/camera_settings.h"

namespace corvane::sim {

std::string DefaultCameraInfo(int family) {
  switch (family) {
    case 0:
      return "IR-CAM QMC320 V1.04";
    case 1:
      return "IR-CAM QME640 V2.10";
    case 2:
      return "IR-CAM QMA1024 V3.02";
    default:
      return "IR-CAM PROTO V0.01";
  }
}

CameraSettings SettingsForFamily(int family, std::uint32_t deviceNumber) {
  CameraSettings settings;
  settings.deviceNumber = deviceNumber;
  // Any value does; one derived from the number keeps cameras apart.
  settings.linkTag = static_cast<std::uint16_t>(0x5A00 + (deviceNumber & 0xFF));
  settings.info = DefaultCameraInfo(family);
  return settings;
}

}  // namespace corvane::sim
