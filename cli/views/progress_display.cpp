// SPDX-License-Identifier: Apache-2.0
#include "cli/views/progress_display.h"

#include <algorithm>

#include "cli/views/terminal_columns.h"

namespace corvane::cli {
namespace {

// Draws one phase's progress at a time. Show clamps the percentage, drops repeats by means of
// last_ and, on a terminal, joins the texts of RateAndTimeLeft and BarLine into one line. Begin
// has to open each phase, because the rate and the time left are measured from the start time it
// sets. barShown_ remembers that a bar line is still open, for EndLine to close.
constexpr int kBarWidth = 40;

std::string RateText(double bytesPerSecond) {
  char text[32];
  if (bytesPerSecond >= 1024 * 1024) {
    std::snprintf(text, sizeof text, "%.1f MiB/s", bytesPerSecond / (1024 * 1024));
  } else {
    std::snprintf(text, sizeof text, "%.0f KiB/s", bytesPerSecond / 1024);
  }
  return text;
}

}  // namespace

std::string BarLine(int percent, const std::string& details, int columns) {
  char number[8];
  std::snprintf(number, sizeof number, "%3d%%", percent);
  const int room = columns - 1;
  std::string tail = std::string(" ") + number + details;
  if (kBarWidth + 2 + static_cast<int>(tail.size()) > room) tail = std::string(" ") + number;
  // At 30 columns the room is 29: the brackets take 2 and " 50%" with its leading space takes 5,
  // so the bar shrinks to 22. From 48 columns on it has its full 40.
  const int width = std::min(kBarWidth, room - 2 - static_cast<int>(tail.size()));
  if (width < 1) return std::to_string(percent) + "%";
  const int filled = percent * width / 100;
  return "[" + std::string(filled, '#') + std::string(width - filled, '-') + "]" + tail;
}

void ProgressDisplay::Begin(bool bytes) {
  EndLine();
  bytes_ = bytes;
  last_ = 0;
  startMs_ = clock::NowMs();
}

std::string ProgressDisplay::RateAndTimeLeft(int percent, std::uint64_t bytes) const {
  const double seconds = static_cast<double>(clock::NowMs() - startMs_) / 1000;
  if (seconds < 0.05 || percent >= 100) return "";
  std::string text;
  if (bytes_ && bytes > 0) text = "  " + RateText(static_cast<double>(bytes) / seconds);
  // Show returns early on 0, so the percentage divided by is at least 1. After 30 seconds at 25%,
  // 30 * 75 / 25 gives 90, shown as "1:30 left"; the 0.5 rounds to the nearest second.
  const int left = static_cast<int>(seconds * (100 - percent) / percent + 0.5);
  char time[32];
  std::snprintf(time, sizeof time, "  %d:%02d left", left / 60, left % 60);
  return text + time;
}

void ProgressDisplay::Show(int percent, std::uint64_t bytes) {
  percent = std::clamp(percent, 0, 100);
  if (percent == 0) {
    EndLine();
    last_ = 0;
    return;
  }
  if (percent == last_) return;
  last_ = percent;
  if (!terminal_) {
    std::fprintf(out_, "%d%%\n", percent);
  } else {
    const std::string line =
        BarLine(percent, RateAndTimeLeft(percent, bytes), TerminalColumns(out_));
    // Erasing to the end of the line wipes a longer tail left by the previous draw.
    std::fprintf(out_, "\r%s\033[K", line.c_str());
    barShown_ = true;
  }
  std::fflush(out_);
}

void ProgressDisplay::EndLine() {
  if (!barShown_) return;
  std::fputc('\n', out_);
  std::fflush(out_);
  barShown_ = false;
}

}  // namespace corvane::cli
