// SPDX-License-Identifier: Apache-2.0
#include "cli/camera_lines.h"

namespace corvane::cli {
namespace {

constexpr int kBarWidth = 20;

}  // namespace

std::string CameraBar(int percent) {
  // Rounded down: 44 * 20 / 100 is 8, so 8 '#' and 12 '-'. percent must lie in 0 to 100, or one of
  // the two counts turns negative.
  const int filled = percent * kBarWidth / 100;
  return "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '-') + "] " +
         std::to_string(percent) + "%";
}

// texts_ and percents_ take their size from names_, which is declared before them; the parameter
// has been moved from by then.
CameraLines::CameraLines(std::FILE* out, bool terminal, std::vector<std::string> names)
    : out_(out),
      terminal_(terminal),
      names_(std::move(names)),
      texts_(names_.size()),
      percents_(names_.size(), 0) {}

void CameraLines::ShowText(std::size_t index, const std::string& text) {
  std::lock_guard lock(mutex_);
  texts_[index] = text;
  percents_[index] = 0;
  ShowLocked(index, text);
}

void CameraLines::ShowPercent(std::size_t index, int percent) {
  std::lock_guard lock(mutex_);
  if (percent == percents_[index]) return;
  percents_[index] = percent;
  // 0 is only stored: a bar already drawn goes with the next redraw.
  if (percent != 0) ShowLocked(index, std::to_string(percent) + "%");
}

std::string CameraLines::LineOf(std::size_t index) const {
  std::string line = names_[index] + ": " + texts_[index];
  if (percents_[index] != 0) line += " " + CameraBar(percents_[index]);
  return line;
}

// The caller holds mutex_, which keeps one thread's redraw from mixing with another's.
void CameraLines::ShowLocked(std::size_t index, const std::string& event) {
  if (!terminal_) {
    std::fprintf(out_, "%s: %s\n", names_[index].c_str(), event.c_str());
  } else {
    // Back to the block's first line, then every line cleared and redrawn.
    if (drawn_) std::fprintf(out_, "\033[%zuA", names_.size());
    // Each line ends in a newline, so the cursor rests below the block and the next redraw moves
    // up names_.size() lines.
    for (std::size_t i = 0; i < names_.size(); ++i) {
      std::fprintf(out_, "\r\033[2K%s\n", LineOf(i).c_str());
    }
    drawn_ = true;
  }
  std::fflush(out_);
}

}  // namespace corvane::cli
