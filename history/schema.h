// SPDX-License-Identifier: Apache-2.0
#pragma once
// The history's tables, versioned by PRAGMA user_version. Each version is
// one step from the one before it; a file is brought forward step by step.
#include <span>

#include "history/sqlite_database.h"

namespace corvane::history {

struct SchemaStep {
  int version;      // the version the file has after this step
  const char* sql;  // what takes it there from the version before
};

// The steps this Corvane knows, in order; the last one's version is the
// newest schema.
std::span<const SchemaStep> SchemaSteps();

// Brings the open file to the last of `steps`' versions in one transaction.
// Refuses (HistoryError) a file of a newer version, and a database with
// tables of its own that is no history (version 0 with tables in it).
void MigrateSchema(Database& database, std::span<const SchemaStep> steps);

}  // namespace corvane::history
