// SPDX-License-Identifier: Apache-2.0
#include "link/camera_port.h"

#include "kit/kit.h"
#include "link/device_table.h"

namespace corvane {

// Turns a camera number into its port path through the handle FindDevice copies out, or gives an
// empty string.
std::string CameraPortPath(std::uint32_t deviceNumber) {
  WDU_DEVICE_HANDLE handle = nullptr;
  std::uint16_t linkTag = 0;
  if (Failed(FindDevice(deviceNumber, &handle, &linkTag))) return {};
  return kit::PortPath(handle);
}

}  // namespace corvane
