// SPDX-License-Identifier: Apache-2.0
#pragma once
// Progress on the output: a bar redrawn in place on a terminal, with the
// rate and the time left, or a line per new percentage otherwise (a log, a
// pipe). One phase at a time: the download, the camera's programming, the
// read-back. The bar stays within one line of the terminal: a line that
// wrapped could not be redrawn in place.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/clock.h"

namespace corvane::cli {

// The bar's line for `percent`, in fewer than `columns` columns: with
// `details` (the rate and time left) where they fit, else without them,
// then with a shorter bar; the last column stays free, so that the line
// never wraps.
std::string BarLine(int percent, const std::string& details, int columns);

class ProgressDisplay {
 public:
  ProgressDisplay(std::FILE* out, bool terminal) : out_(out), terminal_(terminal) {}

  // Starts a phase; `bytes` true when Show is given byte counts (for a rate).
  void Begin(bool bytes);
  // 0 is the bar's rest position: it ends the display rather than showing 0%.
  void Show(int percent, std::uint64_t bytes = 0);
  // Ends a bar line, so that the next text starts on a line of its own.
  void EndLine();

 private:
  std::string RateAndTimeLeft(int percent, std::uint64_t bytes) const;

  std::FILE* out_;
  bool terminal_;
  bool barShown_ = false;
  bool bytes_ = false;
  int last_ = 0;
  std::uint64_t startMs_ = clock::NowMs();
};

}  // namespace corvane::cli
