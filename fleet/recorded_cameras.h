// SPDX-License-Identifier: Apache-2.0
#pragma once
// flash --all's set of runs, recorded: around a front end's own views of
// several cameras flashed at once (FlashCameras), each camera's record begun
// before any run talks to it, its events told to the listener on the
// camera's thread and its record told as soon as its run ends, before the
// front end's own view hears of the ending. RunStarted comes on the thread
// that makes the set, StationStarted on the one that flashes it, once the
// image is checked.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "flash/flash_cameras.h"
#include "fleet/image_facts.h"
#include "fleet/recorded_run.h"
#include "fleet/run_listener.h"

namespace corvane::fleet {

class RecordedCameras : public CameraViews {
 public:
  // Asks each camera for its info when `askCameraInfo`.
  RecordedCameras(CameraViews& inner, RunListener& listener,
                  const std::vector<std::uint32_t>& cameras, const ImageFacts& image,
                  bool askCameraInfo);

  // Told to the listener as StationStarted.
  void ImageChecked(std::int32_t family) override;
  FlashView& ViewFor(std::uint32_t deviceNumber) override;
  void Ended(std::uint32_t deviceNumber, const FlashOutcome& outcome) override;

 private:
  CameraViews& inner_;
  RunListener& listener_;
  std::map<std::uint32_t, std::unique_ptr<RecordedRun>> runs_;  // made whole before the runs
};

}  // namespace corvane::fleet
