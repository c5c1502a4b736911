// SPDX-License-Identifier: Apache-2.0
#include "cli/station_view.h"

#include <csignal>

#include "cli/flash_exit_code.h"
#include "cli/flash_interruption.h"

namespace corvane::cli {

void StationStages::Reached(std::uint32_t deviceNumber, FlashStage stage) {
  std::lock_guard lock(mutex_);
  stages_[deviceNumber] = stage;
  ApplyLocked();
}

void StationStages::Ended(std::uint32_t deviceNumber) {
  std::lock_guard lock(mutex_);
  stages_.erase(deviceNumber);
  ApplyLocked();
}

void StationStages::ApplyLocked() {
  FlashStage furthest = FlashStage::Opening;  // nothing is being written
  for (const auto& [camera, stage] : stages_) furthest = std::max(furthest, stage);
  FlashInterruption::Entered(furthest);
}

StationView::StationView(std::uint32_t deviceNumber, StationLines& lines, StationStages& stages,
                         FailureNotes notes, RunContext run)
    : deviceNumber_(deviceNumber),
      lines_(lines),
      stages_(stages),
      notes_(std::move(notes)),
      run_(std::move(run)) {}

void StationView::ShowStage(FlashStage stage) {
  if (!stoppedIn_ && FlashInterruption::StopAsked()) stoppedIn_ = stage_;
  stage_ = stage;
  stages_.Reached(deviceNumber_, stage);
  notes_.Entered(stage);
  lines_.ShowText(deviceNumber_, std::string(StageWords(stage)));
}

void StationView::SetProgress(int percent) {
  lines_.ShowPercent(deviceNumber_, percent);
}

void StationView::ShowFailure(FlashFailure failure, const std::string& message) {
  notes_.Failed(failure, message);
}

std::string StationView::VerdictText(const FlashOutcome& outcome) const {
  if (outcome.succeeded()) return "verified";
  if (outcome.failure == FlashFailure::IncompatibleCamera) {
    return "not flashed: of another family than the image";
  }
  const FlashStage left = stoppedIn_.value_or(stage_);
  if (const int signal = FlashInterruption::StopAsked();
      signal && left >= FlashStage::Downloading) {
    return std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + ": " +
           StateLeftIn(left) + "; flash it again";
  }
  FailureFacts facts = notes_.facts();
  facts.difference = outcome.firstDifference;
  return "failed, exit " + std::to_string(FlashExitCode(outcome.failure)) + ": " +
         WordFailure(outcome.failure, run_, facts).line;
}

}  // namespace corvane::cli
