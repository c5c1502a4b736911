// SPDX-License-Identifier: Apache-2.0
#include "cli/views/camera_line_views.h"

#include <algorithm>

#include "cli/commands/flash_interruption.h"
#include "cli/words/failure_notes.h"
#include "fleet/device_binding.h"

namespace corvane::cli {

// Draws each camera's run on its own line of a shared CameraLines block. A LineView turns the
// flash sequence's calls into text or a percentage for its fixed index, and reports stages to the
// owning CameraLineViews, which passes the furthest one to FlashInterruption. Failures are also
// kept in the view's FailureNotes, so WordsOf can word the ending again after the run. CameraLines
// and the owner each have a lock of their own for calls from several camera threads.
class CameraLineViews::LineView : public FlashView {
 public:
  LineView(CameraLines& lines, std::size_t index, CameraLineViews& owner, FailureNotes notes,
           RunContext run)
      : lines_(lines),
        index_(index),
        owner_(owner),
        notes_(std::move(notes)),
        run_(std::move(run)) {}

  // The request is the run's, not the view's: never asked for.
  RequestOrFailure ReadRequest() override { return {}; }
  void ShowStage(FlashStage stage) override {
    // Goes first because at Contacting it binds the calling thread to its camera, before anything
    // else is done for that stage.
    owner_.Reached(stage);
    notes_.Entered(stage);
    lines_.ShowText(index_, std::string(StageWords(stage)));
  }
  void ClearStatus() override {}
  void SetProgress(FlashProgress progress) override {
    lines_.ShowPercent(index_, progress.percent);
  }
  void ShowFailure(FlashFailure failure, const std::string& message) override {
    // Recorded before the facts are read, so that the wording below already takes this failure
    // into account.
    notes_.Failed(failure, message);
    const FailureFacts& facts = notes_.facts();
    const std::string ending = WordFailure(failure, run_, facts).ending;
    // The line holds the short ending, followed by a colon and the cause when one is known;
    // without a cause the colon is left out too.
    lines_.ShowText(index_, facts.cause.empty() ? ending : ending + ": " + facts.cause);
  }
  // The window's texts are its own: the verdict is worded here.
  void ShowSuccess(const std::string&, const std::string&) override {
    lines_.ShowText(index_, SuccessWords(run_));
  }
  void ShowAlreadyCurrent(const std::string&, const std::string&) override {
    lines_.ShowText(index_, CurrentWords(run_));
  }
  FailureWords Words(const CameraRun& run) const {
    return EndingWords(run.outcome, run_, notes_.facts());
  }

 private:
  CameraLines& lines_;
  std::size_t index_;
  CameraLineViews& owner_;
  FailureNotes notes_;
  RunContext run_;
};

CameraLineViews::CameraLineViews(CameraLines& lines, const std::vector<std::uint32_t>& cameras,
                                 TransferFailures& failures, const std::string& path)
    : cameras_(cameras) {
  // The index i ties three things together: the camera's line in CameraLines, its entry in
  // cameras_ and its view in views_. The names given to CameraLines must therefore be in the same
  // order as the cameras.
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    // Each line is tagged with its camera already.
    const RunContext run{RunKind::Flash, path, "the camera"};
    views_.push_back(
        std::make_unique<LineView>(lines, i, *this, FailureNotes(failures, path, cameras[i]), run));
  }
}

// Defined where LineView is complete, as the unique_ptrs in views_ need that to delete their
// objects.
CameraLineViews::~CameraLineViews() = default;

// The number must be among the constructor's cameras, because the position found is used as an
// index without a further check.
FlashView& CameraLineViews::ViewFor(std::uint32_t deviceNumber) {
  const auto at = std::find(cameras_.begin(), cameras_.end(), deviceNumber);
  return *views_[static_cast<std::size_t>(at - cameras_.begin())];
}

// Does the same lookup as ViewFor but returns the concrete type, since WordsOf needs LineView's
// own Words method.
const CameraLineViews::LineView& CameraLineViews::ViewOf(std::uint32_t deviceNumber) const {
  const auto at = std::find(cameras_.begin(), cameras_.end(), deviceNumber);
  return *views_[static_cast<std::size_t>(at - cameras_.begin())];
}

FailureWords CameraLineViews::WordsOf(const CameraRun& run) const {
  return ViewOf(run.deviceNumber).Words(run);
}

void CameraLineViews::Reached(FlashStage stage) {
  // On the camera's own thread, before its first transfer.
  if (stage == FlashStage::Contacting) fleet::DeviceBinding::BindCallingThread();
  std::lock_guard lock(stageMutex_);
  // Kept as a maximum that never falls, so a camera starting late cannot lower the level while
  // another is being written. The update and the report share one lock, so two threads cannot
  // deliver their levels in the wrong order.
  furthest_ = std::max(furthest_, static_cast<int>(stage));
  FlashInterruption::Entered(static_cast<FlashStage>(furthest_));
}

}  // namespace corvane::cli
