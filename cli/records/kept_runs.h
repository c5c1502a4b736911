// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the camera runs are kept: the --log file, the --history database,
// or both. Each run is told once, as its log line; the history makes its
// row from that line.
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/history/history_writer.h"
#include "cli/records/run_log.h"

namespace corvane::cli {

class KeptRuns {
 public:
  // Either may be null, not both; each must outlive this.
  KeptRuns(RunLog* log, HistoryWriter* history) : log_(log), history_(history) {}

  // The run that `line` tells, ended at `end`, with the image read from
  // `imageFile` (empty: none); safe from several threads at once.
  void Keep(const nlohmann::json& line, std::chrono::system_clock::time_point end,
            const std::string& imageFile);
  // Call after the command's verdict: each place that could not be written
  // is said on stderr and a success becomes kExitOutputLost.
  int Finish(int code) const;

 private:
  RunLog* log_;
  HistoryWriter* history_;
};

}  // namespace corvane::cli
