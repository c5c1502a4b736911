// SPDX-License-Identifier: Apache-2.0
#pragma once
// The views of flash --all --json: each camera's events as JSON Lines on
// stdout, tagged with its deviceNumber, and its result line once its run is
// over. A line is printed whole under one lock, so the lines of cameras
// running at the same time never mix. The interruption policy follows the
// camera that got furthest, as on the text display.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/views/camera_run_views.h"
#include "cli/words/transfer_failures.h"

namespace corvane::cli {

class CameraJsonViews : public CameraRunViews {
 public:
  // Each camera's lines also name its port path.
  CameraJsonViews(const std::vector<std::uint32_t>& cameras, TransferFailures& failures,
                  const std::string& path);
  ~CameraJsonViews() override;

  FlashView& ViewFor(std::uint32_t deviceNumber) override;
  // Prints the camera's result line.
  void Ended(std::uint32_t deviceNumber, const FlashOutcome& outcome) override;
  FailureWords WordsOf(const CameraRun& run) const override;
  const std::map<std::uint32_t, std::string>& PortPathsOf() const { return portPaths_; }

  // Tags the event with the camera and prints it as one line.
  void Print(std::uint32_t deviceNumber, nlohmann::json event);
  // Called by each camera's view as it enters a stage.
  void Reached(FlashStage stage);

 private:
  class JsonView;
  JsonView& Of(std::uint32_t deviceNumber) const;

  std::vector<std::uint32_t> cameras_;
  std::map<std::uint32_t, std::string> portPaths_;
  std::vector<std::unique_ptr<JsonView>> views_;
  std::mutex mutex_;
  int furthest_ = -1;
};

// The last line of flash --all --json: the exit code, how the whole run
// ended, and each camera's ending.
nlohmann::json SummaryEvent(const std::vector<CameraRun>& runs, int code,
                            const std::map<std::uint32_t, std::string>& portPaths);

}  // namespace corvane::cli
