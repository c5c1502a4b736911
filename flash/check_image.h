// SPDX-License-Identifier: Apache-2.0
#pragma once
// The step before any camera is contacted: the image's family and checksum.
#include <cstdint>

#include "flash/flash_outcome.h"
#include "flash/flash_view.h"
#include "flash/image_in_memory.h"

namespace corvane {

// On success `*family` is the family the image is built for.
FlashOutcome CheckImage(FlashView& view, const ImageInMemory& image, std::int32_t* family);

}  // namespace corvane
