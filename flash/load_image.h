// SPDX-License-Identifier: Apache-2.0
#pragma once
// The run's first step: the image file read whole into memory.
#include <string>

#include "flash/flash_outcome.h"
#include "flash/flash_view.h"
#include "flash/image_in_memory.h"
#include "platform/files/file.h"

namespace corvane {

// Opens `path` in `file`, which stays the caller's to close in its clean-up
// (a failure leaves it as it was), and fills `image`.
FlashOutcome LoadImage(FlashView& view, ReadOnlyFile& file, const std::string& path,
                       ImageInMemory& image);

}  // namespace corvane
