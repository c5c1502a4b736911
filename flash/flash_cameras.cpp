// SPDX-License-Identifier: Apache-2.0
#include "flash/flash_cameras.h"

#include <thread>

#include "flash/camera_steps.h"
#include "flash/check_image.h"
#include "flash/flash_messages.h"
#include "flash/load_image.h"
#include "platform/file.h"

namespace corvane {
namespace {

FlashOutcome FlashOneCamera(FlashView& view, std::uint32_t camera, const ImageInMemory& image,
                            std::int32_t family) {
  const FlashOutcome outcome = RunCameraSteps(view, camera, image, family);
  if (outcome.succeeded()) {
    view.ShowSuccess(std::string(kSuccessMessage), std::string(kSuccessCaption));
  }
  view.SetProgress(0);
  view.ClearStatus();
  return outcome;
}

FlashOutcome LoadAndCheck(FlashView& view, const std::string& path, ImageInMemory& image,
                          std::int32_t* family) {
  ReadOnlyFile file;
  FlashOutcome outcome = LoadImage(view, file, path, image);
  if (outcome.succeeded()) outcome = CheckImage(view, image, family);
  file.Abort();
  return outcome;
}

}  // namespace

CamerasOutcome FlashCameras(FlashView& imageView, const std::string& path,
                            const std::vector<std::uint32_t>& cameras, CameraViews& views) {
  CamerasOutcome result;
  ImageInMemory image;
  std::int32_t family = 0;
  result.image = LoadAndCheck(imageView, path, image, &family);
  imageView.ClearStatus();
  if (!result.image.succeeded()) return result;

  result.cameras.resize(cameras.size());
  std::vector<FlashView*> cameraViews;
  for (const std::uint32_t camera : cameras) cameraViews.push_back(&views.ViewFor(camera));
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < cameras.size(); ++i) {
      result.cameras[i].deviceNumber = cameras[i];
      threads.emplace_back([&, i] {
        result.cameras[i].outcome = FlashOneCamera(*cameraViews[i], cameras[i], image, family);
        views.Ended(cameras[i], result.cameras[i].outcome);
      });
    }
  }  // every thread joined
  return result;
}

}  // namespace corvane
