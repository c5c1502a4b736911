// SPDX-License-Identifier: Apache-2.0
#pragma once
// One image into several cameras at once. The file is loaded and checked
// once; then each camera runs its family check, download, programming wait
// and read-back on a thread of its own (with Rewrite::IfDifferent, a read
// first, and nothing more when its flash holds the image already). Their
// commands still go one at a time through deviceTableLock; what overlaps is
// the cameras' programming, which is where the time goes.
#include <cstdint>
#include <string>
#include <vector>

#include "flash/flash_outcome.h"
#include "flash/flash_request.h"
#include "flash/flash_view.h"
#include "flash/image_in_memory.h"

namespace corvane {

// Where each camera's run is shown. A view is used by its camera's thread
// only, but the views of different cameras are used at the same time.
class CameraViews {
 public:
  virtual ~CameraViews() = default;
  // The image is loaded and fit for cameras of `family`; the runs come next.
  virtual void ImageChecked(std::int32_t /*family*/) {}
  virtual FlashView& ViewFor(std::uint32_t deviceNumber) = 0;
  // The camera's run is over; called on its thread, after its view's last call.
  virtual void Ended(std::uint32_t /*deviceNumber*/, const FlashOutcome& /*outcome*/) {}
};

struct CameraRun {
  std::uint32_t deviceNumber = 0;
  FlashOutcome outcome;
};

struct CamerasOutcome {
  FlashOutcome image;              // loading and checking the file
  std::vector<CameraRun> cameras;  // in the order asked; empty when the image failed
};

// The file loaded and checked once, for as many cameras as come.
struct CheckedImage {
  ImageInMemory image;
  std::int32_t family = 0;
};
FlashOutcome LoadAndCheck(FlashView& view, const std::string& path, CheckedImage& checked);
// One camera's family check, download, programming wait and read-back, and
// the success shown; safe on several threads at once, each with its view.
FlashOutcome FlashOneCamera(FlashView& view, std::uint32_t camera, const CheckedImage& checked,
                            Rewrite rewrite);

// `imageView` shows the file's stages and failures; its ReadRequest is not
// used. A camera that fails or leaves does not stop the others. Returns when
// every camera's run is over.
CamerasOutcome FlashCameras(FlashView& imageView, const std::string& path,
                            const std::vector<std::uint32_t>& cameras, CameraViews& views,
                            Rewrite rewrite);

}  // namespace corvane
