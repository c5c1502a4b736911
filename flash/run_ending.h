// SPDX-License-Identifier: Apache-2.0
#pragma once
// How an update that is over shows its ending: the success message (or that
// the camera held the image already), then the bar and status line emptied.
#include "flash/flash_outcome.h"
#include "flash/flash_view.h"

namespace corvane {

void ShowRunEnding(FlashView& view, const FlashOutcome& outcome);

}  // namespace corvane
