// SPDX-License-Identifier: Apache-2.0
#include "cli/progress_display.h"

#include <algorithm>

namespace corvane::cli {
namespace {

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

void ProgressDisplay::Begin(bool bytes) {
  EndLine();
  bytes_ = bytes;
  last_ = 0;
  startMs_ = clock::NowMs();
}

std::string ProgressDisplay::RateAndTimeLeft(int percent, std::uint64_t bytes) const {
  const double seconds = static_cast<double>(clock::NowMs() - startMs_) / 1000;
  // In the first 50 ms there is too little to reckon a rate from. Percent is never 0 here, since
  // Show returns before that, so the division below is sound.
  if (seconds < 0.05 || percent >= 100) return "";
  std::string text;
  if (bytes_ && bytes > 0) text = "  " + RateText(static_cast<double>(bytes) / seconds);
  // Assumes the rest goes at the average pace so far: 20 seconds for 25% gives 20 * 75 / 25 = 60
  // seconds, shown as "1:00 left". The 0.5 rounds to the nearest second.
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
  // Repeated calls within one percent draw nothing, which keeps a log to one line per step; on a
  // terminal the rate and time left are refreshed only when the percentage changes.
  if (percent == last_) return;
  last_ = percent;
  if (!terminal_) {
    std::fprintf(out_, "%d%%\n", percent);
  } else {
    // Rounds down, so the bar is full only at 100%: 99 * 40 / 100 gives 39.
    const int filled = percent * kBarWidth / 100;
    const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '-');
    // Trailing spaces wipe a longer tail left by the previous draw.
    std::fprintf(out_, "\r[%s] %3d%%%-24s", bar.c_str(), percent,
                 RateAndTimeLeft(percent, bytes).c_str());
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
