// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a libusb device tells about itself without any transfer: its device
// descriptor, its active configuration with every interface and alternate
// setting, and where it sits.
#include <libusb.h>

#include <string>

#include "kit/bus.h"

namespace corvane::kit {

// False when the device has no active configuration (nothing to report).
// Each interface's active alternate setting is the one the kernel shows in
// sysfs; where sysfs does not tell, it is the first, as after configuration.
bool DescribeDevice(libusb_device* device, DeviceInfo* info);

// For messages to the user, e.g. "bus 1 device 4".
std::string DeviceLocation(libusb_device* device);

// The bus number and the hub ports down to the device, as the kernel names
// it in sysfs ("1-4.2"); empty for a root hub or when libusb cannot tell.
std::string PortPath(libusb_device* device);

}  // namespace corvane::kit
