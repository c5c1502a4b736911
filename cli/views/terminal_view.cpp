// SPDX-License-Identifier: Apache-2.0
#include "cli/views/terminal_view.h"

#include <cstdio>

#include "cli/commands/flash_interruption.h"

namespace corvane::cli {

// Shows one flash run on stdout and serves as the command's message loop, with notifications
// handled at the request, at each stage, at a failure and at the verdict. Stages go to the
// interruption state, the notes and, unless quiet, the screen; transfer counts reach the progress
// display through the callback given to phases_. The notes are built from request_, as the
// parameter has been moved from by then, so request_ must stay declared before notes_.
TerminalView::TerminalView(UsbSession& session, FlashRequest request, std::uint64_t imageSize,
                           ProgressDisplay& progress, bool quiet, std::string portPath)
    : session_(session),
      request_(std::move(request)),
      portPath_(std::move(portPath)),
      progress_(progress),
      quiet_(quiet),
      phases_(
          session.Transfers(), imageSize,
          [this](FlashStage, int percent, std::uint64_t bytes) { progress_.Show(percent, bytes); }),
      notes_(session.Failures(), request_.path, request_.deviceNumber) {}

RequestOrFailure TerminalView::ReadRequest() {
  session_.HandleNotifications();
  return RequestFor(request_);
}

void TerminalView::ShowStage(FlashStage stage) {
  // Recorded even when quiet, as are the notes: a stop or a failure needs the stage whatever is
  // shown.
  FlashInterruption::Entered(stage);
  notes_.Entered(stage);
  if (!quiet_) {
    phases_.Entered(stage);
    progress_.EndLine();
    const std::string_view text = StageWords(stage);
    // The length is given because a string_view need not end in a null character.
    std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
    progress_.Begin(MovesImage(stage));
  }
  session_.HandleNotifications();
}

void TerminalView::SetProgress(FlashProgress progress) {
  if (!quiet_) progress_.Show(progress.percent);
}

void TerminalView::ClearStatus() {
  // Abandoned before the line is ended, since the phase's callback draws on the same display.
  phases_.Abandon();
  progress_.EndLine();
}

void TerminalView::ShowFailure(FlashFailure failure, const std::string& message) {
  phases_.Abandon();
  progress_.EndLine();
  notes_.Failed(failure, message);
  session_.HandleNotifications();
}

// The window's texts are its own: the verdict is worded here.
void TerminalView::ShowSuccess(const std::string&, const std::string&) {
  ShowVerdict(SuccessWords(Run()));
}

void TerminalView::ShowAlreadyCurrent(const std::string&, const std::string&) {
  ShowVerdict(CurrentWords(Run()));
}

RunContext TerminalView::Run() const {
  return RunContext{RunKind::Flash, request_.path, CameraName(request_.deviceNumber, portPath_)};
}

void TerminalView::ShowVerdict(const std::string& words) {
  // Ends a bar still on the line, so that the verdict starts on a line of its own.
  progress_.EndLine();
  std::printf("%s\n", words.c_str());
  std::fflush(stdout);
  session_.HandleNotifications();
}

}  // namespace corvane::cli
