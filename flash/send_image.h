// SPDX-License-Identifier: Apache-2.0
#pragma once
// The step that downloads the whole image into the camera.
#include <cstdint>

#include "flash/flash_outcome.h"
#include "flash/flash_view.h"
#include "flash/image_in_memory.h"

namespace corvane {

FlashOutcome SendImage(FlashView& view, std::uint32_t deviceNumber, const ImageInMemory& image);

}  // namespace corvane
