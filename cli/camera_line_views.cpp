// SPDX-License-Identifier: Apache-2.0
#include "cli/camera_line_views.h"

#include <algorithm>

#include "cli/flash_interruption.h"
#include "flash/flash_messages.h"

namespace corvane::cli {

// One camera's view: it passes what the run shows on to the line at index_ in the shared
// CameraLines, and keeps the failure message for MessageOf.
class CameraLineViews::LineView : public FlashView {
 public:
  LineView(CameraLines& lines, std::size_t index, CameraLineViews& owner)
      : lines_(lines), index_(index), owner_(owner) {}

  // The request is the run's, not the view's: never asked for.
  RequestOrFailure ReadRequest() override { return {}; }
  void ShowStage(FlashStage stage) override {
    owner_.Reached(stage);
    lines_.ShowText(index_, std::string(StageText(stage)));
  }
  void ClearStatus() override {}
  void SetProgress(int percent) override { lines_.ShowPercent(index_, percent); }
  void ShowFailure(FlashFailure, const std::string& message) override {
    // ShowSuccess leaves message_ alone, so it stays empty unless a failure was shown.
    message_ = message;
    lines_.ShowText(index_, message);
  }
  void ShowSuccess(const std::string& text, const std::string& caption) override {
    lines_.ShowText(index_, caption + ": " + text);
  }
  const std::string& message() const { return message_; }

 private:
  CameraLines& lines_;
  std::size_t index_;
  CameraLineViews& owner_;
  std::string message_;
};

CameraLineViews::CameraLineViews(CameraLines& lines, const std::vector<std::uint32_t>& cameras)
    : cameras_(cameras) {
  // View i draws on line i, so `cameras` must be in the same order as the names given to `lines`.
  for (std::size_t i = 0; i < cameras.size(); ++i) {
    views_.push_back(std::make_unique<LineView>(lines, i, *this));
  }
}

// Defined here, where LineView is complete, because the unique_ptrs in views_ delete it.
CameraLineViews::~CameraLineViews() = default;

FlashView& CameraLineViews::ViewFor(std::uint32_t deviceNumber) {
  // A camera's position in cameras_ is also its view's index, so deviceNumber must be one of those
  // the constructor got.
  const auto at = std::find(cameras_.begin(), cameras_.end(), deviceNumber);
  return *views_[static_cast<std::size_t>(at - cameras_.begin())];
}

std::string CameraLineViews::MessageOf(std::uint32_t deviceNumber) const {
  const auto at = std::find(cameras_.begin(), cameras_.end(), deviceNumber);
  return views_[static_cast<std::size_t>(at - cameras_.begin())]->message();
}

void CameraLineViews::Reached(FlashStage stage) {
  std::lock_guard lock(stageMutex_);
  // With furthest_ at 3, a slower camera reporting 1 still passes 3 on; calling Entered under the
  // lock keeps its stages from going back.
  furthest_ = std::max(furthest_, static_cast<int>(stage));
  FlashInterruption::Entered(static_cast<FlashStage>(furthest_));
}

}  // namespace corvane::cli
