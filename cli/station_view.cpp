// SPDX-License-Identifier: Apache-2.0
#include "cli/station_view.h"

#include "cli/flash_exit_code.h"
#include "cli/flash_interruption.h"
#include "cli/flash_json.h"

namespace corvane::cli {

// Keeps the interruption level in step with several cameras running at once, and turns one
// camera's finished run into a verdict. The flash sequence calls ShowStage on a camera's
// StationView, which passes the stage on to the shared StationStages, its own FailureNotes and the
// StationOutput. ShowFailure only records, and Verdict later combines those notes with the
// outcome. Reached and Ended hold the mutex across both the map change and the report to
// FlashInterruption, so a level computed from an older map cannot overwrite a newer one.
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

// The caller must hold mutex_. Taking the maximum relies on FlashStage's values rising with
// progress. With no camera left in the map the result is Opening, so the level drops again once
// the furthest camera is erased.
void StationStages::ApplyLocked() {
  FlashStage furthest = FlashStage::Opening;  // nothing is being written
  for (const auto& [camera, stage] : stages_) furthest = std::max(furthest, stage);
  FlashInterruption::Entered(furthest);
}

StationView::StationView(std::uint32_t deviceNumber, StationOutput& output, StationStages& stages,
                         FailureNotes notes, RunContext run)
    : deviceNumber_(deviceNumber),
      output_(output),
      stages_(stages),
      notes_(std::move(notes)),
      run_(std::move(run)) {}

void StationView::ShowStage(FlashStage stage) {
  // Must run before stage_ is overwritten, because it saves the stage that was current when the
  // stop was first noticed. If the stop came during Downloading and a later stage is then shown,
  // Verdict still judges the run by Downloading.
  if (!stoppedIn_ && FlashInterruption::StopAsked()) stoppedIn_ = stage_;
  stage_ = stage;
  stages_.Reached(deviceNumber_, stage);
  notes_.Entered(stage);
  output_.ShowStage(deviceNumber_, stage);
}

void StationView::SetProgress(FlashProgress progress) {
  output_.ShowPercent(deviceNumber_, progress);
}

void StationView::ShowFailure(FlashFailure failure, const std::string& message) {
  notes_.Failed(failure, message);
}

StationVerdict StationView::Verdict(const FlashOutcome& outcome) const {
  using Kind = StationVerdict::Kind;
  StationVerdict verdict;
  verdict.outcome = outcome;
  verdict.exitCode = FlashExitCode(outcome.failure);
  verdict.text = "verified";
  if (outcome.alreadyCurrent) {
    verdict.kind = Kind::Current;
    verdict.text = kCurrentEnding;
  }
  // Success is settled before any signal is looked at, so a camera that finished keeps its good
  // verdict even when a stop was asked for meanwhile.
  if (outcome.succeeded()) return verdict;
  if (outcome.failure == FlashFailure::IncompatibleCamera) {
    verdict.kind = Kind::Skipped;
    verdict.text = "not flashed: of another family than the image";
    return verdict;
  }
  // When no stage was shown after the stop, stoppedIn_ is still empty and the last stage shown is
  // the one the run was left in.
  const FlashStage left = stoppedIn_.value_or(stage_);
  // A signal alone is not enough: a run that failed for its own reason before Downloading falls
  // through and is reported as Failed with that reason.
  if (const int signal = FlashInterruption::StopAsked();
      signal && (left >= FlashStage::Downloading || outcome.failure == FlashFailure::Stopped)) {
    verdict.kind = Kind::Stopped;
    verdict.signal = signal;
    verdict.stateLeft = StateLeftIn(left);
    verdict.exitCode = InterruptedExitCode(signal);
    verdict.text =
        "stopped by " + SignalName(signal) + ": " + verdict.stateLeft + "; flash it again";
    return verdict;
  }
  FailureFacts facts = notes_.facts();
  facts.difference = outcome.firstDifference;
  verdict.kind = Kind::Failed;
  verdict.words = WordFailure(outcome.failure, run_, facts);
  verdict.text = "failed, exit " + std::to_string(verdict.exitCode) + ": " + verdict.words.line;
  return verdict;
}

}  // namespace corvane::cli
