// SPDX-License-Identifier: Apache-2.0
#include "flash/check_camera.h"

#include "flash/step_failure.h"
#include "link/commands.h"

namespace corvane {

FlashOutcome CheckCamera(FlashView& view, std::uint32_t deviceNumber, std::int32_t imageFamily) {
  view.ShowStage(FlashStage::Contacting);
  std::int32_t cameraFamily = 0;
  if (Failed(QueryCameraFamily(deviceNumber, &cameraFamily))) {
    return FailTransfer(view, FlashFailure::CannotContactCamera);
  }
  if (cameraFamily != imageFamily) return Fail(view, FlashFailure::IncompatibleCamera);
  return FlashOutcome{};
}

}  // namespace corvane
