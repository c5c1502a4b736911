// SPDX-License-Identifier: Apache-2.0
#pragma once
// Before anything is written: does the camera's flash hold the image already?
// Read back for the image's length, as the last step reads it, and compared.
#include <cstdint>

#include "flash/flash_outcome.h"
#include "flash/flash_view.h"
#include "flash/image_in_memory.h"

namespace corvane {

// alreadyCurrent when the flash holds the image. A flash that differs, or
// that cannot be read back, is no reason to stop: the outcome is a plain
// success and the update writes as usual. Only a stop ends the run here.
FlashOutcome CheckIfCurrent(FlashView& view, std::uint32_t deviceNumber,
                            const ImageInMemory& image);

}  // namespace corvane
