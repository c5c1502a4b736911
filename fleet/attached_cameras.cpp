// SPDX-License-Identifier: Apache-2.0
#include "fleet/attached_cameras.h"

#include <algorithm>

namespace corvane::fleet {

void AttachedCameras::Apply(const notify::Message& message) {
  const auto deviceNumber = static_cast<std::uint32_t>(message.wParam);
  if (message.message == notify::WM_DEVICE_ARRIVED) {
    cameras_.push_back(deviceNumber);
  } else if (message.message == notify::WM_DEVICE_REMOVED) {
    const auto it = std::find(cameras_.begin(), cameras_.end(), deviceNumber);
    if (it != cameras_.end()) cameras_.erase(it);
  }
}

}  // namespace corvane::fleet
