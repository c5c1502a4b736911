// SPDX-License-Identifier: Apache-2.0
#include "cli/views/phase_progress.h"

namespace corvane::cli {

// Runs the byte count during the stages that move the image. Entering any stage closes an open
// count with a 100% report, so a failed run has to call Abandon, which closes it silently.
bool MovesImage(FlashStage stage) {
  return stage == FlashStage::Comparing || stage == FlashStage::Downloading ||
         stage == FlashStage::Verifying;
}

void PhaseProgress::Abandon() {
  transfers_.End();
  counting_ = false;
}

void PhaseProgress::Entered(FlashStage stage) {
  if (counting_) {
    transfers_.End();
    counting_ = false;
    observer_(phase_, 100, imageSize_);
  }
  if (!MovesImage(stage)) return;
  phase_ = stage;
  counting_ = true;
  // True for Comparing and Verifying, the stages that read.
  transfers_.Begin(
      stage != FlashStage::Downloading, imageSize_,
      [this, stage](int percent, std::uint64_t bytes) { observer_(stage, percent, bytes); });
}

}  // namespace corvane::cli
