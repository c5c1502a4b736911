// SPDX-License-Identifier: Apache-2.0
#pragma once
// The start every run over an image file shares: the request from the view,
// the file loaded and its image checked. Then the run's own camera steps.
#include <cstdint>

#include "flash/flash_outcome.h"
#include "flash/flash_view.h"
#include "flash/image_in_memory.h"

namespace corvane {

using CameraSteps = FlashOutcome (*)(FlashView& view, std::uint32_t deviceNumber,
                                     const ImageInMemory& image, std::int32_t imageFamily,
                                     Rewrite rewrite);

// The first step that fails ends the run and shows its failure while the
// buffers are still held. The file is closed before this returns.
FlashOutcome RunOverImageFile(FlashView& view, CameraSteps cameraSteps);

}  // namespace corvane
