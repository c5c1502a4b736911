// SPDX-License-Identifier: Apache-2.0
#include "flash/camera_steps.h"

#include "flash/check_camera.h"
#include "flash/current_flash.h"
#include "flash/programming_wait.h"
#include "flash/run_stop.h"
#include "flash/send_image.h"
#include "flash/step_failure.h"
#include "flash/verify_flash.h"

namespace corvane {

FlashOutcome RunCameraSteps(FlashView& view, std::uint32_t deviceNumber, const ImageInMemory& image,
                            std::int32_t imageFamily, Rewrite rewrite) {
  FlashOutcome outcome = CheckCamera(view, deviceNumber, imageFamily);
  if (outcome.succeeded() && rewrite == Rewrite::IfDifferent) {
    outcome = CheckIfCurrent(view, deviceNumber, image);
    if (outcome.alreadyCurrent) return outcome;
  }
  if (outcome.succeeded()) outcome = SendImage(view, deviceNumber, image);
  if (outcome.succeeded()) WaitWhileProgramming(view, deviceNumber);
  // The wait has no failure of its own: a stop during it must not start the read-back.
  if (outcome.succeeded() && RunStopped()) outcome = Fail(view, FlashFailure::Stopped);
  if (outcome.succeeded()) outcome = VerifyFlash(view, deviceNumber, image);
  return outcome;
}

}  // namespace corvane
