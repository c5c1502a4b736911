// SPDX-License-Identifier: Apache-2.0
#include "cli/driver/unbound_camera_advice.h"

#include "cli/driver/interface_words.h"

namespace corvane::cli {

// Builds one line of advice from the device records: each camera interface found is put to
// InterfaceAdvice, empty answers are skipped, and answers A and B become "A; B".
std::string UnboundCameraAdvice(bool cameraListed, const std::vector<DeviceRecord>& records) {
  if (cameraListed) return "";
  std::string advice;
  for (const CameraInterface& each : FindCameraInterfaces(records)) {
    const std::string words = InterfaceAdvice(each);
    if (words.empty()) continue;
    advice += (advice.empty() ? "" : "; ") + words;
  }
  return advice;
}

}  // namespace corvane::cli
