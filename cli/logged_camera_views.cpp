// SPDX-License-Identifier: Apache-2.0
#include "cli/logged_camera_views.h"

#include "cli/flash_exit_code.h"

namespace corvane::cli {

// One LoggedRun per camera is made up front; afterwards the map is only looked up, and at() throws
// for a camera that was not in the list.
LoggedCameraViews::LoggedCameraViews(CameraRunViews& inner, RunLog* log,
                                     const std::vector<std::uint32_t>& cameras,
                                     const fleet::ImageFacts& image)
    : inner_(inner) {
  for (const std::uint32_t camera : cameras) {
    runs_[camera] = std::make_unique<LoggedRun>(log, "flash", camera, image);
  }
}

FlashView& LoggedCameraViews::ViewFor(std::uint32_t deviceNumber) {
  return runs_.at(deviceNumber)->View(inner_.ViewFor(deviceNumber));
}

// The exit code and the failure's line are worked out for the log first; the inner views hear of
// the ending after that.
void LoggedCameraViews::Ended(std::uint32_t deviceNumber, const FlashOutcome& outcome) {
  runs_.at(deviceNumber)
      ->End(outcome, FlashExitCode(outcome.failure), inner_.WordsOf({deviceNumber, outcome}).line);
  inner_.Ended(deviceNumber, outcome);
}

FailureWords LoggedCameraViews::WordsOf(const CameraRun& run) const {
  return inner_.WordsOf(run);
}

}  // namespace corvane::cli
