// SPDX-License-Identifier: Apache-2.0
#include "kit/libusb/open_status.h"

#include <libusb.h>

#include "kit/libusb/status.h"

namespace corvane::kit {

// Picks out two failures that mean something particular when opening a device; every other result,
// success included, goes through KitStatusFromLibusb.
DWORD OpenStatusFromLibusb(int libusbResult) {
  switch (libusbResult) {
    case LIBUSB_ERROR_ACCESS:
      return KIT_BUSY;
    case LIBUSB_ERROR_NOT_SUPPORTED:
      return KIT_NO_PERMISSION;
    default:
      return KitStatusFromLibusb(libusbResult);
  }
}

}  // namespace corvane::kit
