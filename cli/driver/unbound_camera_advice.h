// SPDX-License-Identifier: Apache-2.0
#pragma once
// What `list` and the camera choice say when they found no camera and the
// system lists one whose camera interface has no driver Corvane can use:
// the advice of `driver status`.
#include <string>
#include <vector>

#include "cli/driver/interface_findings.h"

namespace corvane::cli {

// The advice for each such interface among `records`, joined in one line;
// empty when a camera was listed after all, or none needs a driver (always
// on Linux, whose records are empty).
std::string UnboundCameraAdvice(bool cameraListed, const std::vector<DeviceRecord>& records);

}  // namespace corvane::cli
