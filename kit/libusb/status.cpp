// SPDX-License-Identifier: Apache-2.0
#include "kit/libusb/status.h"

#include <libusb.h>

namespace corvane::kit {

// Turns a libusb result into a kit status, folding zero and positive byte counts into success; a
// code without a case of its own, such as LIBUSB_ERROR_OVERFLOW, ends as KIT_FAILURE.
DWORD KitStatusFromLibusb(int libusbResult) {
  if (libusbResult >= 0) return KIT_SUCCESS;
  switch (libusbResult) {
    case LIBUSB_ERROR_PIPE:
      return KIT_STALLED;
    case LIBUSB_ERROR_TIMEOUT:
      return KIT_TIMEOUT;
    case LIBUSB_ERROR_NO_DEVICE:
      return KIT_DEVICE_GONE;
    case LIBUSB_ERROR_ACCESS:
      return KIT_NO_PERMISSION;
    case LIBUSB_ERROR_BUSY:
      return KIT_BUSY;
    case LIBUSB_ERROR_NO_MEM:
      return KIT_NO_MEMORY;
    default:
      return KIT_FAILURE;
  }
}

}  // namespace corvane::kit
