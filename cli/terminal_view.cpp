#include "cli/terminal_view.h"

#include <cstdio>

#include "cli/program_name.h"

namespace corvane::cli {

void TerminalView::ShowStatus(const std::string& text) {
  progress_.EndLine();
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
  session_.HandleNotifications();
}

void TerminalView::ClearStatus() {
  progress_.EndLine();
}

void TerminalView::ShowFailure(const std::string& text) {
  progress_.EndLine();
  PrintError(text);
  session_.HandleNotifications();
}

void TerminalView::ShowSuccess(const std::string& text, const std::string& caption) {
  progress_.EndLine();
  std::printf("%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stdout);
  session_.HandleNotifications();
}

}  // namespace corvane::cli
