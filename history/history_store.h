// SPDX-License-Identifier: Apache-2.0
#pragma once
// A station's history: one SQLite file of camera runs that several
// processes may write at once (WAL journal, a busy time-out). Each write is
// one transaction, synced to the disk before it returns, so that a process
// cut off leaves whole rows only.
#include <span>
#include <string>
#include <vector>

#include "history/run_filter.h"
#include "history/run_row.h"
#include "history/schema.h"
#include "history/sqlite_database.h"

namespace corvane::history {

class HistoryStore {
 public:
  enum class Opening {
    Existing,  // a file that does not exist is refused (HistoryError::Kind::Missing)
    Create,    // made when it does not exist
  };
  // Opens FILE and brings its schema forward (see MigrateSchema); throws
  // HistoryError.
  HistoryStore(const std::string& path, Opening opening,
               std::span<const SchemaStep> steps = SchemaSteps());

  void Add(const RunRow& row);
  // All the rows or, when one cannot be written, none.
  void AddAll(const std::vector<RunRow>& rows);
  // The runs the filter takes, oldest first.
  std::vector<RunRow> Find(const RunFilter& filter);

 private:
  void Insert(const RunRow& row);

  Database database_;
};

}  // namespace corvane::history
