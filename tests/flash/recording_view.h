// SPDX-License-Identifier: Apache-2.0
#pragma once
// A FlashView that records what the run showed, in order, and plays the
// user's inputs. Hooks let a test act at a chosen stage (as the camera or
// the file system would change under a running flash).
#include <functional>
#include <string>
#include <vector>

#include "flash/flash_messages.h"
#include "flash/flash_view.h"

namespace corvane::testing {

struct ViewEvent {
  enum class Kind { ReadControls, Status, ClearStatus, Progress, Failure, Success };
  Kind kind;
  std::string text;     // status or message
  std::string caption;  // success message only
  int percent = 0;      // progress only
  int answered = 0;     // progress only: what the camera answered
  // What the status line showed at the time (for a message: while it was open).
  std::string statusWhileOpen;
};

class RecordingView : public FlashView {
 public:
  std::string filePath;
  std::string deviceText;
  Rewrite rewrite = Rewrite::Always;
  std::function<void(const std::string& status)> onStatus;
  std::function<void(int percent)> onProgress;

  // As the window does: its controls' texts, read as the run starts.
  RequestOrFailure ReadRequest() override {
    Add(ViewEvent::Kind::ReadControls);
    RequestOrFailure asked = RequestFromControls(filePath, deviceText);
    if (asked.request) asked.request->rewrite = rewrite;
    return asked;
  }
  void ShowStage(FlashStage stage) override {
    status_ = std::string(StageText(stage));
    Add(ViewEvent::Kind::Status, status_);
    if (onStatus) onStatus(status_);
  }
  void ClearStatus() override {
    status_.clear();
    Add(ViewEvent::Kind::ClearStatus);
  }
  void SetProgress(FlashProgress progress) override {
    Add(ViewEvent::Kind::Progress, {}, {}, progress);
    if (onProgress) onProgress(progress.percent);
  }
  void ShowFailure(FlashFailure failure, const std::string& message) override {
    failures_.push_back(failure);
    Add(ViewEvent::Kind::Failure, message);
  }
  void ShowSuccess(const std::string& text, const std::string& caption) override {
    Add(ViewEvent::Kind::Success, text, caption);
  }

  const std::vector<ViewEvent>& events() const { return events_; }
  const std::vector<FlashFailure>& failures() const { return failures_; }
  std::vector<ViewEvent> Messages() const {
    return Only(ViewEvent::Kind::Failure, ViewEvent::Kind::Success);
  }
  std::vector<std::string> Statuses() const {
    std::vector<std::string> texts;
    for (const ViewEvent& event : events_) {
      if (event.kind == ViewEvent::Kind::Status) texts.push_back(event.text);
    }
    return texts;
  }
  std::vector<int> ProgressSteps() const {
    std::vector<int> steps;
    for (const ViewEvent& event : events_) {
      if (event.kind == ViewEvent::Kind::Progress) steps.push_back(event.percent);
    }
    return steps;
  }

 private:
  void Add(ViewEvent::Kind kind, const std::string& text = {}, const std::string& caption = {},
           FlashProgress progress = {}) {
    events_.push_back(ViewEvent{kind, text, caption, progress.percent, progress.answered, status_});
  }
  std::vector<ViewEvent> Only(ViewEvent::Kind a, ViewEvent::Kind b) const {
    std::vector<ViewEvent> picked;
    for (const ViewEvent& event : events_) {
      if (event.kind == a || event.kind == b) picked.push_back(event);
    }
    return picked;
  }

  std::string status_;
  std::vector<ViewEvent> events_;
  std::vector<FlashFailure> failures_;
};

}  // namespace corvane::testing
