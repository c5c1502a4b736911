// SPDX-License-Identifier: Apache-2.0
#include "cli/views/camera_lines.h"

#include <algorithm>

#include "cli/views/terminal_columns.h"

namespace corvane::cli {
namespace {

constexpr int kBarWidth = 20;

}  // namespace

std::string CameraLine(const std::string& head, int percent, int columns) {
  const int room = std::max(columns - 1, 1);
  std::string line = head;
  if (percent != 0) {
    const std::string number = " " + std::to_string(percent) + "%";
    // What is left for the bar between " [" and "]".
    const int width = std::min(kBarWidth, room - static_cast<int>(line.size() + number.size()) - 3);
    if (width >= 1) {
      const int filled = percent * width / 100;
      line += " [" + std::string(filled, '#') + std::string(width - filled, '-') + "]";
    }
    line += number;
  }
  return line;
}

std::size_t ScreenRows(const std::string& line, int columns) {
  // Characters, not bytes: a UTF-8 continuation byte takes no column.
  const auto width = static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
  const auto perRow = static_cast<std::size_t>(std::max(columns, 1));
  return width == 0 ? 1 : (width + perRow - 1) / perRow;
}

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
  if (percent != 0) ShowLocked(index, std::to_string(percent) + "%");
}

std::string CameraLines::LineOf(std::size_t index, int columns) const {
  return CameraLine(names_[index] + ": " + texts_[index], percents_[index], columns);
}

void CameraLines::ShowLocked(std::size_t index, const std::string& event) {
  if (!terminal_) {
    std::fprintf(out_, "%s: %s\n", names_[index].c_str(), event.c_str());
  } else {
    // Back to the block's first row, then each line cleared and redrawn;
    // after the first line, everything below it is cleared too: the rows of
    // a line that wrapped and of a longer block.
    if (drawnRows_ != 0) std::fprintf(out_, "\033[%zuA", drawnRows_);
    const int columns = TerminalColumns(out_);
    drawnRows_ = 0;
    for (std::size_t i = 0; i < names_.size(); ++i) {
      const std::string line = LineOf(i, columns);
      std::fprintf(out_, "\r\033[2K%s%s\n", line.c_str(), i == 0 ? "\033[J" : "");
      drawnRows_ += ScreenRows(line, columns);
    }
  }
  std::fflush(out_);
}

}  // namespace corvane::cli
