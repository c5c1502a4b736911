// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the user can do about a camera that the bus could not open, in the
// terms of the platform's USB access (kit/libusb/open_status.h tells what
// each status means there).
#include <string>

#include "kit/wdu.h"

namespace corvane::cli {

// For a camera that could not be opened for `status`; empty when there is
// nothing to try.
std::string AccessHint(DWORD status);

}  // namespace corvane::cli
