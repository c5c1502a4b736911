#include "cli/progress_display.h"

#include <algorithm>
#include <string>

namespace corvane::cli {
namespace {

constexpr int kBarWidth = 40;

}  // namespace

void ProgressDisplay::Show(int percent) {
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
    const int filled = percent * kBarWidth / 100;
    const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '-');
    std::fprintf(out_, "\r[%s] %3d%%", bar.c_str(), percent);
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
