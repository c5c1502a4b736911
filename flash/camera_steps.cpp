// SPDX-License-Identifier: Apache-2.0
#include "flash/camera_steps.h"

#include "flash/check_camera.h"
#include "flash/programming_wait.h"
#include "flash/send_image.h"
#include "flash/verify_flash.h"

namespace corvane {

// Runs the camera's part of an update as a chain: a step starts only while the outcome is still a
// success, so an image is not sent to a camera that failed the family check.
FlashOutcome RunCameraSteps(FlashView& view, std::uint32_t deviceNumber, const ImageInMemory& image,
                            std::int32_t imageFamily) {
  FlashOutcome outcome = CheckCamera(view, deviceNumber, imageFamily);
  if (outcome.succeeded()) outcome = SendImage(view, deviceNumber, image);
  // Gives back nothing to store in `outcome`, so a wait that gave up still leads on to the
  // read-back.
  if (outcome.succeeded()) WaitWhileProgramming(view, deviceNumber);
  if (outcome.succeeded()) outcome = VerifyFlash(view, deviceNumber, image);
  return outcome;
}

}  // namespace corvane
