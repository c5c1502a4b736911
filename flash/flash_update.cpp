// SPDX-License-Identifier: Apache-2.0
#include "flash/flash_update.h"

#include <string>

#include "flash/camera_steps.h"
#include "flash/flash_messages.h"
#include "flash/image_file_run.h"

namespace corvane {

FlashOutcome RunFlashUpdate(FlashView& view) {
  const FlashOutcome outcome = RunOverImageFile(view, RunCameraSteps);
  if (outcome.succeeded()) {
    view.ShowSuccess(std::string(kSuccessMessage), std::string(kSuccessCaption));
  }
  view.SetProgress(ProgressOf(0));
  view.ClearStatus();
  return outcome;
}

}  // namespace corvane
