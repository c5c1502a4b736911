// SPDX-License-Identifier: Apache-2.0
#pragma once
// One camera's run at the station: its stages and progress shown, and its
// verdict when the run is over. The interruption policy
// follows the camera being flashed that got furthest, and falls back once
// no camera is being written, so that Ctrl-C then ends the station at once.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "cli/failure_notes.h"
#include "cli/flash_words.h"
#include "cli/station_output.h"
#include "flash/flash_outcome.h"
#include "flash/flash_view.h"

namespace corvane::cli {

// The stage of every camera being flashed, for the interruption policy.
class StationStages {
 public:
  void Reached(std::uint32_t deviceNumber, FlashStage stage);
  void Ended(std::uint32_t deviceNumber);

 private:
  void ApplyLocked();
  std::mutex mutex_;
  std::map<std::uint32_t, FlashStage> stages_;
};

class StationView : public FlashView {
 public:
  StationView(std::uint32_t deviceNumber, StationOutput& output, StationStages& stages,
              FailureNotes notes, RunContext run);

  // The request is the station's, not the view's: never asked for.
  RequestOrFailure ReadRequest() override { return {}; }
  void ShowStage(FlashStage stage) override;
  void ClearStatus() override {}
  void SetProgress(FlashProgress progress) override;
  void ShowFailure(FlashFailure failure, const std::string& message) override;
  void ShowSuccess(const std::string&, const std::string&) override {}

  // How the run ended, with the verdict line's text.
  StationVerdict Verdict(const FlashOutcome& outcome) const;

 private:
  std::uint32_t deviceNumber_;
  StationOutput& output_;
  StationStages& stages_;
  FlashStage stage_ = FlashStage::Contacting;
  // The stage the run was in when a stop was asked for: a stopped run still
  // goes through its later stages on its way out.
  std::optional<FlashStage> stoppedIn_;
  FailureNotes notes_;
  RunContext run_;
};

}  // namespace corvane::cli
