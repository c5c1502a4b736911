// SPDX-License-Identifier: Apache-2.0
#include "fleet/recorded_run.h"

#include "fleet/stop_request.h"

namespace corvane::fleet {

RecordedRun::RecordedRun(RunRecord record, RunListener& listener, FurthestStage* stages)
    : record_(std::move(record)), listener_(listener), stages_(stages) {}

void RecordedRun::Begin(bool askInfo) {
  record_.start = std::chrono::system_clock::now();
  if (askInfo) record_.cameraInfo = AskCameraInfo(record_.deviceNumber);
  listener_.CameraAsked(record_);
}

void RecordedRun::ShowStage(FlashStage stage) {
  if (!stoppedIn_ && StopRequest::Asked()) stoppedIn_ = stage_;
  EndStage(Clock::now());
  stage_ = stage;
  record_.stages.push_back({stage, 0});
  if (stages_) stages_->Reached(record_.deviceNumber, stage);
  listener_.StageReached(record_.deviceNumber, stage);
  if (inner_) inner_->ShowStage(stage);
}

void RecordedRun::ClearStatus() {
  if (inner_) inner_->ClearStatus();
}

void RecordedRun::SetProgress(FlashProgress progress) {
  listener_.ProgressMade(record_.deviceNumber, progress);
  if (inner_) inner_->SetProgress(progress);
}

void RecordedRun::ShowFailure(FlashFailure failure, const std::string& message) {
  listener_.FailureSeen(record_.deviceNumber, failure, message);
  if (inner_) inner_->ShowFailure(failure, message);
}

void RecordedRun::ShowSuccess(const std::string& text, const std::string& caption) {
  if (inner_) inner_->ShowSuccess(text, caption);
}

void RecordedRun::ShowAlreadyCurrent(const std::string& text, const std::string& caption) {
  if (inner_) inner_->ShowAlreadyCurrent(text, caption);
}

void RecordedRun::Finish(const FlashOutcome& outcome) {
  EndStage(Clock::now());
  record_.end = std::chrono::system_clock::now();
  record_.outcome = outcome;
}

const RunRecord& RecordedRun::Record() {
  const FlashStage left = stoppedIn_.value_or(stage_);
  record_.ending = EndingOf(record_.outcome, left, StopRequest::Asked());
  if (record_.ending == RunEnding::Stopped) {
    record_.stopCause = StopRequest::Asked();
    record_.stoppedIn = left;
  }
  return record_;
}

void RecordedRun::EndStage(Clock::time_point now) {
  if (!record_.stages.empty()) {
    record_.stages.back().ms = std::chrono::duration<double, std::milli>(now - stageStart_).count();
  }
  stageStart_ = now;
}

}  // namespace corvane::fleet
