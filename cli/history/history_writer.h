// SPDX-License-Identifier: Apache-2.0
#pragma once
// --history FILE.db: each camera run as a row of the station's history,
// written in a transaction of its own as the run ends, so that a process cut
// off keeps every run it had told. The row is made from the run's --log line,
// so that both hold the same facts.
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "history/history_store.h"

namespace corvane::cli {

class HistoryWriter {
 public:
  // Opens FILE.db, creating it; throws Failure when it cannot be kept (a
  // newer schema, no history, no place for it), before any camera is touched.
  HistoryWriter(const std::string& path, std::string station);

  // Adds the run that `line` (as RunLine makes it) tells, which ended at
  // `end` with the image of `imageFile`; safe from several threads at once.
  // A row that cannot be written is remembered for Finish.
  void Add(const nlohmann::json& line, std::chrono::system_clock::time_point end,
           const std::string& imageFile);
  // As RunLog::Finish: says on stderr what could not be written and turns a
  // success into kExitOutputLost.
  int Finish(int code) const;

 private:
  std::string path_;
  std::string station_;
  mutable std::mutex mutex_;
  history::HistoryStore store_;
  std::string error_;
};

}  // namespace corvane::cli
