// SPDX-License-Identifier: Apache-2.0
#pragma once
// The update of one camera from one image file, end to end: load and check
// the file, check the camera's family, download, wait while the camera
// programs, read back and compare. Shown stage by stage through a FlashView.
#include "flash/flash_outcome.h"
#include "flash/flash_view.h"

namespace corvane {

// Takes its request from the view as the run starts. Runs on the caller's
// thread and blocks it until the run is over.
FlashOutcome RunFlashUpdate(FlashView& view);

}  // namespace corvane
