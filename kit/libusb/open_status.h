// SPDX-License-Identifier: Apache-2.0
#pragma once
// Why libusb_open failed, as the kit's status, in the terms of the
// platform's USB access. On Linux usbfs refuses a user whom no udev rule
// lets in: KIT_NO_PERMISSION. On Windows WinUSB lets one process at a time
// open a device, so a refusal means that another program holds the camera
// (KIT_BUSY), and a device that no driver of libusb's serves (the camera's
// driver is not installed) may not be opened at all: KIT_NO_PERMISSION.
#include "kit/wdu.h"

namespace corvane::kit {

DWORD OpenStatusFromLibusb(int libusbResult);

}  // namespace corvane::kit
