// SPDX-License-Identifier: Apache-2.0
#include "cli/terminal_view.h"

#include <cstdio>

#include "cli/flash_interruption.h"
#include "cli/program_name.h"
#include "flash/flash_messages.h"

namespace corvane::cli {

// Shows one flash run on the terminal: stage and success lines on stdout, percentages through the
// ProgressDisplay, and failures through PrintError. Percentages arrive both from SetProgress and
// from the callback handed to phases_, which captures this object, so the view must stay at its
// address while phases_ can call it. The open progress line is ended before other text is printed.
// Quiet mode drops stages and SetProgress's percentages but keeps the success line.
TerminalView::TerminalView(UsbSession& session, FlashRequest request, std::uint64_t imageSize,
                           ProgressDisplay& progress, bool quiet)
    : session_(session),
      request_(std::move(request)),
      progress_(progress),
      quiet_(quiet),
      phases_(session.Transfers(), imageSize, [this](FlashStage, int percent, std::uint64_t bytes) {
        progress_.Show(percent, bytes);
      }) {}

RequestOrFailure TerminalView::ReadRequest() {
  session_.HandleNotifications();
  return RequestFor(request_.path, request_.deviceNumber);
}

void TerminalView::ShowStage(FlashStage stage) {
  // Comes before the quiet check, because the interruption policy needs the stage even when
  // nothing is printed.
  FlashInterruption::Entered(stage);
  if (!quiet_) {
    phases_.Entered(stage);
    progress_.EndLine();
    const std::string_view text = StageText(stage);
    std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stdout);
    progress_.Begin(stage == FlashStage::Downloading || stage == FlashStage::Verifying);
  }
  // Outside the quiet block as well, so the session's camera list stays current in a silent run.
  session_.HandleNotifications();
}

void TerminalView::SetProgress(int percent) {
  if (!quiet_) progress_.Show(percent);
}

void TerminalView::ClearStatus() {
  phases_.Abandon();
  progress_.EndLine();
}

void TerminalView::ShowFailure(FlashFailure, const std::string& message) {
  phases_.Abandon();
  progress_.EndLine();
  // The failure is the stop's own doing; the command says what it left.
  if (FlashInterruption::StopSignal() == 0) PrintError(message);
  session_.HandleNotifications();
}

void TerminalView::ShowSuccess(const std::string& text, const std::string& caption) {
  progress_.EndLine();
  std::printf("%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stdout);
  session_.HandleNotifications();
}

}  // namespace corvane::cli
