// SPDX-License-Identifier: Apache-2.0
#include "flash/verify_camera.h"

#include "flash/check_camera.h"
#include "flash/image_file_run.h"
#include "flash/verify_flash.h"

namespace corvane {
namespace {

FlashOutcome CompareWithCamera(FlashView& view, std::uint32_t camera, const ImageInMemory& image,
                               std::int32_t family, Rewrite /*a compare writes nothing*/) {
  FlashOutcome outcome = CheckCamera(view, camera, family);
  if (outcome.succeeded()) outcome = VerifyFlash(view, camera, image);
  return outcome;
}

}  // namespace

FlashOutcome RunVerifyCamera(FlashView& view) {
  const FlashOutcome outcome = RunOverImageFile(view, CompareWithCamera);
  // A failed step returns an outcome just as a successful one does, so the status is cleared
  // either way.
  view.ClearStatus();
  return outcome;
}

}  // namespace corvane
