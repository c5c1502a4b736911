// SPDX-License-Identifier: Apache-2.0
#pragma once
// One camera's run as its view: each stage, progress and failure told to
// the listener (and passed on to a front end's own view, if it has one),
// each stage timed into the run's record, and the stage that a stop found
// the run in kept, since a stopped run still goes through its later stages
// on its way out. Used by the run's thread only.
#include <chrono>
#include <optional>
#include <string>

#include "flash/flash_view.h"
#include "fleet/furthest_stage.h"
#include "fleet/run_listener.h"
#include "fleet/run_record.h"

namespace corvane::fleet {

class RecordedRun : public FlashView {
 public:
  // `record` names the camera and the image; `stages` may be null.
  RecordedRun(RunRecord record, RunListener& listener, FurthestStage* stages);

  // The view each call is passed on to, after the listener heard it.
  void PassOnTo(FlashView& inner) { inner_ = &inner; }
  // The run's own start: its time, and the camera's info when `askInfo`;
  // before the run talks to the camera.
  void Begin(bool askInfo);
  // The run ended with `outcome`; on the run's thread.
  void Finish(const FlashOutcome& outcome);
  // The record of the finished run, its ending as the stop asked for by now
  // makes it; on whichever thread tells the run's end.
  const RunRecord& Record();

  // The request is the runner's, not the view's: never asked for.
  RequestOrFailure ReadRequest() override { return {}; }
  void ShowStage(FlashStage stage) override;
  void ClearStatus() override;
  void SetProgress(FlashProgress progress) override;
  void ShowFailure(FlashFailure failure, const std::string& message) override;
  void ShowSuccess(const std::string& text, const std::string& caption) override;
  void ShowAlreadyCurrent(const std::string& text, const std::string& caption) override;

 private:
  using Clock = std::chrono::steady_clock;
  void EndStage(Clock::time_point now);

  RunRecord record_;
  RunListener& listener_;
  FurthestStage* stages_;
  FlashView* inner_ = nullptr;
  FlashStage stage_ = FlashStage::Contacting;
  std::optional<FlashStage> stoppedIn_;
  Clock::time_point stageStart_;
};

}  // namespace corvane::fleet
