#include "cli/terminal_view.h"

#include <cstdio>

#include "cli/flash_interruption.h"
#include "cli/program_name.h"
#include "flash/flash_messages.h"

namespace corvane::cli {

RequestOrFailure TerminalView::ReadRequest() {
  session_.HandleNotifications();
  return RequestFor(request_.path, request_.deviceNumber);
}

void TerminalView::ShowStage(FlashStage stage) {
  FlashInterruption::Entered(stage);
  progress_.EndLine();
  const std::string_view text = StageText(stage);
  std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stdout);
  session_.HandleNotifications();
}

void TerminalView::ClearStatus() {
  progress_.EndLine();
}

void TerminalView::ShowFailure(FlashFailure, const std::string& message) {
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
