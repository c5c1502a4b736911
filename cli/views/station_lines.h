// SPDX-License-Identifier: Apache-2.0
#pragma once
// The output of flash --station: a line for each camera being flashed, and
// one verdict line per camera once its run is over. On a terminal the
// cameras being flashed are a block redrawn in place below the verdicts,
// which scroll up as they come; otherwise each event is a line tagged with
// its camera. Quiet: the verdicts only. Safe from every camera's thread.
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "cli/views/station_output.h"

namespace corvane::cli {

class StationLines : public StationOutput {
 public:
  StationLines(std::FILE* out, bool terminal, bool quiet);

  // Unless quiet, a line of the station's own, above the cameras' lines.
  void ShowStarted(std::int32_t family) override;
  // The camera has a line of its own until its verdict.
  void Add(std::uint32_t deviceNumber, const std::string& portPath) override;
  // Its bar ends.
  void ShowStage(std::uint32_t deviceNumber, FlashStage stage) override;
  void ShowPercent(std::uint32_t deviceNumber, FlashProgress progress) override;
  // The camera's line gives way to its verdict.
  void ShowVerdict(std::uint32_t deviceNumber, const StationVerdict& verdict) override;
  void ShowSilent(const fleet::SilentDevice& device) override;

 private:
  struct Line {
    std::uint32_t deviceNumber;
    std::string name;  // "camera 7 (1-4.2)"
    std::string text;
    int percent = 0;
  };
  Line* Find(std::uint32_t deviceNumber);
  // Writes `above` (empty: nothing) as a line of its own, then the block.
  void Print(const std::string& above);
  void PrintEvent(const Line& line, const std::string& event);

  std::mutex mutex_;
  std::FILE* out_;
  bool terminal_;
  bool quiet_;
  std::vector<Line> lines_;  // in order of arrival
  std::size_t drawn_ = 0;    // rows of the block on the terminal now
};

}  // namespace corvane::cli
