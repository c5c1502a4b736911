// SPDX-License-Identifier: Apache-2.0
#pragma once
// libusb's error codes as the kit's statuses: each failure the link or the
// command line may want to tell apart keeps a status of its own.
#include "kit/wdu.h"

namespace corvane::kit {

// `libusbResult` is a libusb_error value (0 or negative); a positive byte
// count is success as well.
DWORD KitStatusFromLibusb(int libusbResult);

}  // namespace corvane::kit
