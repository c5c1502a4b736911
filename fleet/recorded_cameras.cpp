// SPDX-License-Identifier: Apache-2.0
#include "fleet/recorded_cameras.h"

#include "link/camera_port.h"

namespace corvane::fleet {

RecordedCameras::RecordedCameras(CameraViews& inner, RunListener& listener,
                                 const std::vector<std::uint32_t>& cameras, const ImageFacts& image,
                                 bool askCameraInfo)
    : inner_(inner), listener_(listener) {
  for (const std::uint32_t camera : cameras) {
    RunRecord record;
    record.deviceNumber = camera;
    record.portPath = CameraPortPath(camera);
    record.image = image;
    auto run = std::make_unique<RecordedRun>(record, listener, nullptr);
    listener.RunStarted(record);
    run->Begin(askCameraInfo);
    runs_[camera] = std::move(run);
  }
}

void RecordedCameras::ImageChecked(std::int32_t family) {
  listener_.StationStarted(family);
  inner_.ImageChecked(family);
}

FlashView& RecordedCameras::ViewFor(std::uint32_t deviceNumber) {
  RecordedRun& run = *runs_.at(deviceNumber);
  run.PassOnTo(inner_.ViewFor(deviceNumber));
  return run;
}

void RecordedCameras::Ended(std::uint32_t deviceNumber, const FlashOutcome& outcome) {
  RecordedRun& run = *runs_.at(deviceNumber);
  run.Finish(outcome);
  listener_.RunEnded(run.Record());
  inner_.Ended(deviceNumber, outcome);
}

}  // namespace corvane::fleet
