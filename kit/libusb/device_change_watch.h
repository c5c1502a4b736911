// SPDX-License-Identifier: Apache-2.0
#pragma once
// How the bus learns of devices coming and going: from libusb's hotplug
// notifications where libusb has them, else by listing the devices again,
// at once on each of the system's notices and at an interval besides.
#include <chrono>

#include "kit/libusb/device_change_notices.h"

namespace corvane::kit {

struct DeviceChangeWatch {
  bool alwaysList = false;  // lists also where hotplug is there (tests do)
  // Between two listings where nothing tells of changes...
  std::chrono::milliseconds listingInterval{500};
  // ...and where the system's notices do: then the listing only catches
  // what a failed listing after a notice missed.
  std::chrono::milliseconds noticedListingInterval{5000};
  // Null for the system's notices; else the caller's, which outlive the bus.
  DeviceChangeNotices* notices = nullptr;
};

}  // namespace corvane::kit
