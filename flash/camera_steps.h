// SPDX-License-Identifier: Apache-2.0
#pragma once
// The steps of an update that involve the camera, once the image is loaded
// and checked: its family, the download, the programming wait, the read-back.
#include <cstdint>

#include "flash/flash_outcome.h"
#include "flash/flash_request.h"
#include "flash/flash_view.h"
#include "flash/image_in_memory.h"

namespace corvane {

// With Rewrite::IfDifferent, a camera whose flash holds the image already
// ends alreadyCurrent after its family check and the read, written nothing.
FlashOutcome RunCameraSteps(FlashView& view, std::uint32_t deviceNumber, const ImageInMemory& image,
                            std::int32_t imageFamily, Rewrite rewrite);

}  // namespace corvane
