// SPDX-License-Identifier: Apache-2.0
#pragma once
// Finding the camera interface's bulk pipes in the kit's device description.
#include <cstdint>

#include "kit/wdu.h"

namespace corvane {

struct BulkPipes {
  std::uint8_t in;
  std::uint8_t out;
};

// Walks the first configuration's first interface's active alternate setting:
// the last bulk IN and bulk OUT endpoints seen, stopping as soon as both are
// known. False when no such pair exists.
bool FindBulkPipes(const WDU_DEVICE& description, BulkPipes* pipes);

}  // namespace corvane
