// SPDX-License-Identifier: Apache-2.0
#pragma once
// Several cameras' runs on one output, each on a line of its own: on a
// terminal a block of lines redrawn in place, one per camera; otherwise a
// line per event, tagged with its camera. Safe to call from every camera's
// thread at once.
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace corvane::cli {

// A camera's line, "camera 7 (1-4.2): downloading [########------------] 44%"
// from `head` and `percent` (0: no bar): on a narrow terminal the bar is
// shortened, then left out, so that the line fits in fewer than `columns`
// columns where its text alone does.
std::string CameraLine(const std::string& head, int percent, int columns);
// The terminal rows that `line` takes once wrapped at `columns`; a block
// redrawn in place goes back up by as many.
std::size_t ScreenRows(const std::string& line, int columns);

class CameraLines {
 public:
  // `names`: each camera's, as its line starts ("camera 7 (1-4.2)").
  CameraLines(std::FILE* out, bool terminal, std::vector<std::string> names);

  // Camera `index` has reached `text`; its bar ends.
  void ShowText(std::size_t index, const std::string& text);
  // 0 to 100, as FlashProgress gives it; 0 ends the bar, as on the single
  // camera's display.
  void ShowPercent(std::size_t index, int percent);

 private:
  void ShowLocked(std::size_t index, const std::string& event);
  std::string LineOf(std::size_t index, int columns) const;

  std::mutex mutex_;
  std::FILE* out_;
  bool terminal_;
  std::size_t drawnRows_ = 0;  // of the block on the terminal now
  std::vector<std::string> names_;
  std::vector<std::string> texts_;
  std::vector<int> percents_;
};

}  // namespace corvane::cli
