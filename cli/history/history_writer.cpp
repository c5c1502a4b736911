// SPDX-License-Identifier: Apache-2.0
#include "cli/history/history_writer.h"

#include <algorithm>

#include "cli/history/history_exit_code.h"
#include "cli/options/program_name.h"
#include "cli/words/failure.h"
#include "history/row_json.h"

namespace corvane::cli {
namespace {

// Keeps runs in a history database without letting a failed write interrupt the work. A store that
// cannot be opened throws a Failure from the constructor, whereas Add only notes the first write
// error and returns. Finish, meant to follow the last Add, reports that error and settles the exit
// code. One mutex guards the store and the noted error.
history::HistoryStore OpenedStore(const std::string& path) {
  try {
    return history::HistoryStore(path, history::HistoryStore::Opening::Create);
  } catch (const history::HistoryError& error) {
    throw Failure(HistoryExitCode(error.kind()),
                  "cannot keep the history: " + std::string(error.what()));
  }
}

std::int64_t UtcMs(std::chrono::system_clock::time_point when) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
}

}  // namespace

HistoryWriter::HistoryWriter(const std::string& path, std::string station)
    : path_(path), station_(std::move(station)), store_(OpenedStore(path)) {}

void HistoryWriter::Add(const nlohmann::json& line, std::chrono::system_clock::time_point end,
                        const std::string& imageFile) {
  history::RunRow row = history::RowOfLogLine(line);
  // The system clock may be set back during a run; a start of 5000 and an end of 4000 are kept as
  // 5000 and 5000, never a negative duration.
  row.endMs = std::max(row.startMs, UtcMs(end));
  row.station = station_;
  row.imageFile = history::ImageFileName(imageFile);
  std::lock_guard lock(mutex_);
  try {
    store_.Add(row);
  } catch (const history::HistoryError& error) {
    if (error_.empty()) error_ = error.what();
  }
}

int HistoryWriter::Finish(int code) const {
  std::lock_guard lock(mutex_);
  if (error_.empty()) return code;
  PrintError("the history " + path_ + " could not be written: " + error_);
  // A run's own failure code outranks the lost history; only kExitOk is replaced.
  return code == kExitOk ? kExitOutputLost : code;
}

}  // namespace corvane::cli
