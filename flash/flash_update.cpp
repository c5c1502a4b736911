// SPDX-License-Identifier: Apache-2.0
#include "flash/flash_update.h"

#include "flash/camera_steps.h"
#include "flash/image_file_run.h"
#include "flash/run_ending.h"

namespace corvane {

FlashOutcome RunFlashUpdate(FlashView& view) {
  const FlashOutcome outcome = RunOverImageFile(view, RunCameraSteps);
  ShowRunEnding(view, outcome);
  return outcome;
}

}  // namespace corvane
