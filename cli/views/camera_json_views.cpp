// SPDX-License-Identifier: Apache-2.0
#include "cli/views/camera_json_views.h"

#include <algorithm>

#include "cli/commands/flash_interruption.h"
#include "cli/options/port_path.h"
#include "cli/views/flash_json.h"
#include "cli/views/json_lines_view.h"
#include "cli/words/failure_notes.h"
#include "cli/words/flash_exit_code.h"
#include "fleet/device_binding.h"

namespace corvane::cli {
namespace {

// Turns the events of cameras flashed in parallel into JSON lines. Each camera has a JsonView that
// sends its stages and percentages to the owner's Print and keeps failures in its FailureNotes
// without printing them. Ended then builds the result line from the outcome and those notes, so it
// belongs after the camera's last view call. The views share one mutex, which guards both the
// output and the furthest stage reached. SummaryEvent stands apart and builds the closing object
// from the collected runs.
std::string OutcomeName(const CameraRun& run) {
  if (run.outcome.succeeded()) return SuccessName(run.outcome);
  if (Skipped(run)) return "skipped";
  return run.outcome.failure == FlashFailure::Stopped ? "stopped" : "failed";
}

}  // namespace

class CameraJsonViews::JsonView : public FlashView {
 public:
  JsonView(std::uint32_t deviceNumber, CameraJsonViews& owner, FailureNotes notes, RunContext run)
      : deviceNumber_(deviceNumber),
        owner_(owner),
        notes_(std::move(notes)),
        run_(std::move(run)) {}

  // The request is the run's, not the view's: never asked for.
  RequestOrFailure ReadRequest() override { return {}; }
  void ShowStage(FlashStage stage) override {
    // Goes first because at Contacting it binds the calling thread to its camera, and because the
    // interruption level should be raised before the stage is announced.
    owner_.Reached(stage);
    notes_.Entered(stage);
    owner_.Print(deviceNumber_, StageEvent(stage));
  }
  void ClearStatus() override {}
  void SetProgress(FlashProgress progress) override {
    // Zero carries no progress to report, so a reset of the percentage leaves no line in the
    // output.
    if (progress.percent <= 0) return;
    owner_.Print(deviceNumber_, ProgrammingEvent(progress));
  }
  void ShowFailure(FlashFailure failure, const std::string& message) override {
    notes_.Failed(failure, message);
  }
  void ShowSuccess(const std::string&, const std::string&) override {}
  FailureWords Words(const CameraRun& run) const {
    return EndingWords(run.outcome, run_, notes_.facts());
  }

 private:
  std::uint32_t deviceNumber_;
  CameraJsonViews& owner_;
  FailureNotes notes_;
  RunContext run_;
};

CameraJsonViews::CameraJsonViews(const std::vector<std::uint32_t>& cameras,
                                 TransferFailures& failures, const std::string& path)
    : cameras_(cameras), portPaths_(PortPaths(cameras)) {
  // views_ is filled in the order of cameras_, and Of relies on equal positions in the two
  // vectors.
  for (const std::uint32_t camera : cameras) {
    views_.push_back(std::make_unique<JsonView>(
        camera, *this, FailureNotes(failures, path, camera),
        RunContext{RunKind::Flash, path, CameraName(camera, portPaths_.at(camera))}));
  }
}

// Defined here because destroying the unique_ptrs needs the complete JsonView, which the header
// only declares.
CameraJsonViews::~CameraJsonViews() = default;

// The number must be one of those given to the constructor, since its position in cameras_ is used
// directly as the index into views_. With cameras 7 and 9, number 9 is found at position 1 and
// yields views_[1].
CameraJsonViews::JsonView& CameraJsonViews::Of(std::uint32_t deviceNumber) const {
  const auto at = std::find(cameras_.begin(), cameras_.end(), deviceNumber);
  return *views_[static_cast<std::size_t>(at - cameras_.begin())];
}

FlashView& CameraJsonViews::ViewFor(std::uint32_t deviceNumber) {
  return Of(deviceNumber);
}

FailureWords CameraJsonViews::WordsOf(const CameraRun& run) const {
  return Of(run.deviceNumber).Words(run);
}

void CameraJsonViews::Ended(std::uint32_t deviceNumber, const FlashOutcome& outcome) {
  const CameraRun run{deviceNumber, outcome};
  const FailureWords words = WordsOf(run);
  Print(deviceNumber, ResultLine(OutcomeName(run), outcome, FlashExitCode(outcome.failure),
                                 words.line, words.hint));
}

// The event is taken by value so that it can be tagged here. Tagging stays outside the lock
// because portPaths_ is only read once the constructor is done; just the printing has to be
// serialised.
void CameraJsonViews::Print(std::uint32_t deviceNumber, nlohmann::json event) {
  TagCamera(event, deviceNumber, portPaths_.at(deviceNumber));
  std::lock_guard lock(mutex_);
  PrintJsonLine(event);
}

void CameraJsonViews::Reached(FlashStage stage) {
  // On the camera's own thread, before its first transfer.
  if (stage == FlashStage::Contacting) fleet::DeviceBinding::BindCallingThread();
  std::lock_guard lock(mutex_);
  // The level only rises: a camera entering an early stage, or one that has ended, never lowers it
  // while others run. Starting from -1 lets the first stage reported count.
  furthest_ = std::max(furthest_, static_cast<int>(stage));
  FlashInterruption::Entered(static_cast<FlashStage>(furthest_));
}

nlohmann::json SummaryEvent(const std::vector<CameraRun>& runs, int code,
                            const std::map<std::uint32_t, std::string>& portPaths) {
  // A signal takes precedence over the code in the overall outcome: with a signal, code 0 still
  // gives "stopped"; without one, 0 gives "verified" and anything else "failed".
  const int signal = FlashInterruption::StopSignal();
  nlohmann::json cameras = nlohmann::json::array();
  for (const CameraRun& run : runs) {
    // These values come from the camera's own outcome, so a verified camera keeps its own exit
    // code even when the run's code reports a failure.
    nlohmann::json camera = {{"outcome", OutcomeName(run)},
                             {"failure", FailureName(run.outcome.failure)},
                             {"exitCode", FlashExitCode(run.outcome.failure)}};
    TagCamera(camera, run.deviceNumber, portPaths.at(run.deviceNumber));
    cameras.push_back(std::move(camera));
  }
  nlohmann::json summary = {{"event", "summary"},
                            {"outcome", signal ? "stopped" : (code == 0 ? "verified" : "failed")},
                            {"exitCode", code},
                            {"cameras", cameras}};
  if (signal) summary["signal"] = SignalName(signal);
  return summary;
}

}  // namespace corvane::cli
