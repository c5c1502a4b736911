// SPDX-License-Identifier: Apache-2.0
#pragma once
// The views of flash --all: one per camera, each drawing its camera's line.
// The interruption policy follows the camera that got furthest, so that a
// signal never ends the program at once while any camera is being written.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cli/views/camera_lines.h"
#include "cli/views/camera_run_views.h"
#include "cli/words/transfer_failures.h"

namespace corvane::cli {

class CameraLineViews : public CameraRunViews {
 public:
  CameraLineViews(CameraLines& lines, const std::vector<std::uint32_t>& cameras,
                  TransferFailures& failures, const std::string& path);
  ~CameraLineViews() override;

  FlashView& ViewFor(std::uint32_t deviceNumber) override;
  FailureWords WordsOf(const CameraRun& run) const override;

  // Called by each camera's view as it enters a stage.
  void Reached(FlashStage stage);

 private:
  class LineView;
  const LineView& ViewOf(std::uint32_t deviceNumber) const;

  std::vector<std::uint32_t> cameras_;
  std::vector<std::unique_ptr<LineView>> views_;
  std::mutex stageMutex_;
  int furthest_ = -1;
};

}  // namespace corvane::cli
