// SPDX-License-Identifier: Apache-2.0
#pragma once
// The views of flash --all around another's, for --log: each camera's stages
// timed, and its log line written as soon as its run ends (before its view's
// own ending), so that the lines of the cameras done are in the log whatever
// becomes of the others.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cli/camera_run_views.h"
#include "cli/run_log.h"

namespace corvane::cli {

class LoggedCameraViews : public CameraRunViews {
 public:
  // Without a log, only passes everything on.
  LoggedCameraViews(CameraRunViews& inner, RunLog* log, const std::vector<std::uint32_t>& cameras,
                    const fleet::ImageFacts& image);

  FlashView& ViewFor(std::uint32_t deviceNumber) override;
  void Ended(std::uint32_t deviceNumber, const FlashOutcome& outcome) override;
  FailureWords WordsOf(const CameraRun& run) const override;

 private:
  CameraRunViews& inner_;
  std::map<std::uint32_t, std::unique_ptr<LoggedRun>> runs_;
};

}  // namespace corvane::cli
