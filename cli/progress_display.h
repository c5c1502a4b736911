#pragma once
// The camera's programming progress on the output: a bar redrawn in place on
// a terminal, a line per new percentage otherwise (a log, a pipe).
#include <cstdio>

namespace corvane::cli {

class ProgressDisplay {
 public:
  ProgressDisplay(std::FILE* out, bool terminal) : out_(out), terminal_(terminal) {}

  // 0 is the bar's rest position: it ends the display rather than showing 0%.
  void Show(int percent);
  // Ends a bar line, so that the next text starts on a line of its own.
  void EndLine();

 private:
  std::FILE* out_;
  bool terminal_;
  bool barShown_ = false;
  int last_ = 0;
};

}  // namespace corvane::cli
