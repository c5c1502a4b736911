// SPDX-License-Identifier: Apache-2.0
#pragma once
// Words for the kit's statuses, for traces and messages.
#include <string>

#include "kit/wdu.h"

namespace corvane::cli {

// "stalled", "timed out", ...; an unknown status as its hex value.
std::string KitStatusText(DWORD status);

}  // namespace corvane::cli
