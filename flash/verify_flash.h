// SPDX-License-Identifier: Apache-2.0
#pragma once
// The last step, which alone decides the run: the camera's flash read back
// and compared with the file, byte for byte.
#include <cstdint>

#include "flash/flash_outcome.h"
#include "flash/flash_view.h"
#include "flash/image_in_memory.h"

namespace corvane {

// On a difference the outcome names the first one.
FlashOutcome VerifyFlash(FlashView& view, std::uint32_t deviceNumber, const ImageInMemory& image);

}  // namespace corvane
