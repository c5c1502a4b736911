// SPDX-License-Identifier: Apache-2.0
#include "flash/verify_camera.h"

#include "flash/check_camera.h"
#include "flash/check_image.h"
#include "flash/load_image.h"
#include "flash/step_failure.h"
#include "flash/verify_flash.h"
#include "platform/file.h"

namespace corvane {
namespace {

FlashOutcome RunSteps(FlashView& view, ReadOnlyFile& file) {
  const RequestOrFailure asked = view.ReadRequest();
  if (!asked.request) return Fail(view, asked.failure);
  const std::uint32_t camera = asked.request->deviceNumber;

  ImageInMemory image;
  std::int32_t family = 0;
  FlashOutcome outcome = LoadImage(view, file, asked.request->path, image);
  if (outcome.succeeded()) outcome = CheckImage(view, image, &family);
  if (outcome.succeeded()) outcome = CheckCamera(view, camera, family);
  if (outcome.succeeded()) outcome = VerifyFlash(view, camera, image);
  return outcome;
}

}  // namespace

FlashOutcome RunVerifyCamera(FlashView& view) {
  ReadOnlyFile file;
  const FlashOutcome outcome = RunSteps(view, file);
  file.Abort();
  view.ClearStatus();
  return outcome;
}

}  // namespace corvane
