// SPDX-License-Identifier: Apache-2.0
#include "history/schema.h"

#include <string>

namespace corvane::history {
namespace {

constexpr const char* kVersion1 = R"(
CREATE TABLE runs (
  id INTEGER PRIMARY KEY,
  start_ms INTEGER NOT NULL,
  end_ms INTEGER NOT NULL,
  station TEXT NOT NULL,
  command TEXT NOT NULL,
  port_path TEXT NOT NULL,
  device_number INTEGER,
  usb_id TEXT NOT NULL,
  camera_info TEXT NOT NULL,
  image_file TEXT NOT NULL,
  image_length INTEGER NOT NULL,
  image_sha256 TEXT NOT NULL,
  outcome TEXT NOT NULL CHECK (outcome IN ('verified', 'failed', 'skipped', 'stopped', 'current')),
  failure TEXT NOT NULL,
  exit_code INTEGER NOT NULL,
  message TEXT NOT NULL
);
CREATE INDEX runs_by_start ON runs (start_ms);
CREATE INDEX runs_by_camera ON runs (device_number, start_ms);
CREATE INDEX runs_by_port ON runs (port_path, start_ms);
CREATE INDEX runs_by_image ON runs (image_sha256);
CREATE TABLE run_phases (
  run_id INTEGER NOT NULL REFERENCES runs (id) ON DELETE CASCADE,
  phase TEXT NOT NULL,
  ms REAL NOT NULL,
  PRIMARY KEY (run_id, phase)
);
)";

constexpr SchemaStep kSteps[] = {{1, kVersion1}};

struct FileState {
  int version = 0;
  bool hasTables = false;
};

// Both in one statement, so from one snapshot: another process may be
// creating the tables meanwhile.
FileState StateOf(Database& database) {
  Statement query(database,
                  "SELECT (SELECT user_version FROM pragma_user_version), "
                  "(SELECT count(*) FROM sqlite_master)");
  query.Step();
  return {int(query.Integer(0)), query.Integer(1) > 0};
}

int RefuseUnknown(Database& database, int newest) {
  const FileState state = StateOf(database);
  if (state.version > newest) {
    throw HistoryError(HistoryError::Kind::NewerSchema,
                       database.path() + " was written by a newer Corvane (schema " +
                           std::to_string(state.version) + "; this one knows up to " +
                           std::to_string(newest) + ")");
  }
  if (state.version == 0 && state.hasTables) {
    throw HistoryError(HistoryError::Kind::NotHistory,
                       database.path() + " is a database but no Corvane history");
  }
  return state.version;
}

}  // namespace

std::span<const SchemaStep> SchemaSteps() {
  return kSteps;
}

void MigrateSchema(Database& database, std::span<const SchemaStep> steps) {
  const int newest = steps.back().version;
  if (RefuseUnknown(database, newest) == newest) return;
  Transaction transaction(database);
  // Another process may have brought it forward while this one waited.
  const int version = RefuseUnknown(database, newest);
  for (const SchemaStep& step : steps) {
    if (step.version > version) database.Execute(step.sql);
  }
  database.Execute("PRAGMA user_version = " + std::to_string(newest));
  transaction.Commit();
}

}  // namespace corvane::history
