// SPDX-License-Identifier: Apache-2.0
#pragma once
// The step that refuses a camera of another family than the image's. Only
// queries reach the camera before it has passed.
#include <cstdint>

#include "flash/flash_outcome.h"
#include "flash/flash_view.h"

namespace corvane {

FlashOutcome CheckCamera(FlashView& view, std::uint32_t deviceNumber, std::int32_t imageFamily);

}  // namespace corvane
