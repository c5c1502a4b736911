// SPDX-License-Identifier: Apache-2.0
#pragma once
// A check of a camera against an image file without writing anything: the
// file's checks and the camera's family as for an update, then the flash read
// back for the image's length and compared.
#include "flash/flash_outcome.h"
#include "flash/flash_view.h"

namespace corvane {

// Takes its request from the view; ends on the Verified stage without a
// success message. Runs on the caller's thread.
FlashOutcome RunVerifyCamera(FlashView& view);

}  // namespace corvane
