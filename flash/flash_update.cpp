// SPDX-License-Identifier: Apache-2.0
#include "flash/flash_update.h"

#include <string>

#include "flash/camera_steps.h"
#include "flash/check_image.h"
#include "flash/flash_messages.h"
#include "flash/load_image.h"
#include "flash/step_failure.h"
#include "platform/file.h"

namespace corvane {

namespace {

// Every step up to the verdict; the first that fails ends the run. Each shows
// its failure while the buffers are still held; they are released on the way
// out, before the clean-up. The file stays the caller's, which closes it in
// the clean-up.
FlashOutcome RunSteps(FlashView& view, ReadOnlyFile& file) {
  const RequestOrFailure asked = view.ReadRequest();
  if (!asked.request) return Fail(view, asked.failure);
  const std::uint32_t camera = asked.request->deviceNumber;

  ImageInMemory image;
  std::int32_t family = 0;
  FlashOutcome outcome = LoadImage(view, file, asked.request->path, image);
  if (outcome.succeeded()) outcome = CheckImage(view, image, &family);
  if (outcome.succeeded()) outcome = RunCameraSteps(view, camera, image, family);
  return outcome;
}

}  // namespace

FlashOutcome RunFlashUpdate(FlashView& view) {
  ReadOnlyFile file;
  const FlashOutcome outcome = RunSteps(view, file);

  file.Abort();
  if (outcome.succeeded()) {
    view.ShowSuccess(std::string(kSuccessMessage), std::string(kSuccessCaption));
  }
  view.SetProgress(0);
  view.ClearStatus();
  return outcome;
}

}  // namespace corvane
