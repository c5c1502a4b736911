// SPDX-License-Identifier: Apache-2.0
#include "kit/libusb/device_change_notices.h"

namespace corvane::kit {

// Null makes DeviceListWatcher fall back to its shorter, notice-free listing interval.
std::unique_ptr<DeviceChangeNotices> SystemDeviceChangeNotices() {
  return nullptr;
}

}  // namespace corvane::kit
