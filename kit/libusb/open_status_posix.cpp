// SPDX-License-Identifier: Apache-2.0
#include "kit/libusb/open_status.h"

#include "kit/libusb/status.h"

namespace corvane::kit {

// Hands the result straight to KitStatusFromLibusb, so a failed open gets no mapping of its own
// here.
DWORD OpenStatusFromLibusb(int libusbResult) {
  return KitStatusFromLibusb(libusbResult);
}

}  // namespace corvane::kit
