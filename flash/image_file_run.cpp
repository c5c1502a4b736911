// SPDX-License-Identifier: Apache-2.0
#include "flash/image_file_run.h"

#include "flash/check_image.h"
#include "flash/load_image.h"
#include "flash/step_failure.h"
#include "platform/files/file.h"
#include "platform/memory/heap.h"

namespace corvane {
namespace {

FlashOutcome RunSteps(FlashView& view, ReadOnlyFile& file, CameraSteps cameraSteps) {
  const RequestOrFailure asked = view.ReadRequest();
  if (!asked.request) return Fail(view, asked.failure);
  const std::uint32_t camera = asked.request->deviceNumber;

  ImageInMemory image;
  std::int32_t family = 0;
  FlashOutcome outcome = LoadImage(view, file, asked.request->path, image);
  if (outcome.succeeded()) outcome = CheckImage(view, image, &family);
  if (outcome.succeeded())
    outcome = cameraSteps(view, camera, image, family, asked.request->rewrite);
  return outcome;
}

}  // namespace

// The clean-up relies on RunSteps being a separate function: its return frees the image buffer, so
// the buffer is back in the heap before the spare is released.
FlashOutcome RunOverImageFile(FlashView& view, CameraSteps cameraSteps) {
  ReadOnlyFile file;
  const FlashOutcome outcome = RunSteps(view, file, cameraSteps);
  file.Abort();
  // The run's buffers are gone; the heap's spare need not outlive them.
  heap::ReleaseSpare();
  return outcome;
}

}  // namespace corvane
