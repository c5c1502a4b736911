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

// A camera line's bar: "[########------------] 44%".
std::string CameraBar(int percent);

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
  std::string LineOf(std::size_t index) const;

  std::mutex mutex_;
  std::FILE* out_;
  bool terminal_;
  bool drawn_ = false;
  std::vector<std::string> names_;
  std::vector<std::string> texts_;
  std::vector<int> percents_;
};

}  // namespace corvane::cli
