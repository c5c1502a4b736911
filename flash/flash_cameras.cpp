// SPDX-License-Identifier: Apache-2.0
#include "flash/flash_cameras.h"

#include <thread>

#include "flash/camera_steps.h"
#include "flash/check_image.h"
#include "flash/load_image.h"
#include "flash/run_ending.h"
#include "platform/files/file.h"

namespace corvane {

FlashOutcome FlashOneCamera(FlashView& view, std::uint32_t camera, const CheckedImage& checked,
                            Rewrite rewrite) {
  const FlashOutcome outcome = RunCameraSteps(view, camera, checked.image, checked.family, rewrite);
  ShowRunEnding(view, outcome);
  return outcome;
}

FlashOutcome LoadAndCheck(FlashView& view, const std::string& path, CheckedImage& checked) {
  ReadOnlyFile file;
  FlashOutcome outcome = LoadImage(view, file, path, checked.image);
  if (outcome.succeeded()) outcome = CheckImage(view, checked.image, &checked.family);
  // Reached after a failure too. The camera threads work from the bytes in memory, so the file
  // need not stay open for them.
  file.Abort();
  return outcome;
}

CamerasOutcome FlashCameras(FlashView& imageView, const std::string& path,
                            const std::vector<std::uint32_t>& cameras, CameraViews& views,
                            Rewrite rewrite) {
  CamerasOutcome result;
  CheckedImage image;
  result.image = LoadAndCheck(imageView, path, image);
  imageView.ClearStatus();
  if (!result.image.succeeded()) return result;
  views.ImageChecked(image.family);

  result.cameras.resize(cameras.size());
  std::vector<FlashView*> cameraViews;
  for (const std::uint32_t camera : cameras) cameraViews.push_back(&views.ViewFor(camera));
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < cameras.size(); ++i) {
      result.cameras[i].deviceNumber = cameras[i];
      threads.emplace_back([&, i] {
        result.cameras[i].outcome = FlashOneCamera(*cameraViews[i], cameras[i], image, rewrite);
        views.Ended(cameras[i], result.cameras[i].outcome);
      });
    }
  }  // every thread joined
  return result;
}

}  // namespace corvane
