// SPDX-License-Identifier: Apache-2.0
// Opening a history file: brought forward from an older schema, refused when
// it is newer, missing or no history.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "history/history_store.h"
#include "history_rows.h"

namespace corvane::history::test {
namespace {

// One more step than this Corvane knows, as the next version will bring.
std::vector<SchemaStep> WithVersion2() {
  std::vector<SchemaStep> steps(SchemaSteps().begin(), SchemaSteps().end());
  // SQLite adds a NOT NULL column only with a default other than NULL, which the rows already in
  // the table then take.
  steps.push_back({2, "ALTER TABLE runs ADD COLUMN operator TEXT NOT NULL DEFAULT ''"});
  return steps;
}

// Reads the schema version over a connection of its own, from the integer SQLite keeps in the
// file's header.
int UserVersion(const std::string& path) {
  Database database(path, false);
  return int(database.Number("PRAGMA user_version"));
}

// Opens with Create, so the refusal must hold even where a new file would be allowed.
HistoryError::Kind KindOfOpening(const std::string& path) {
  try {
    HistoryStore store(path, HistoryStore::Opening::Create);
  } catch (const HistoryError& error) {
    return error.kind();
  }
  // FAIL returns without a value and cannot be used in this function. The kind returned below is
  // only a filler that none of the callers expect.
  ADD_FAILURE() << path << " was opened";
  return HistoryError::Kind::CannotRead;
}

TEST(HistorySchema, AnOlderFileIsBroughtForwardWithItsRows) {
  HistoryDir dir;
  const std::string path = dir.Path("old.db");
  const RunRow row = SampleRun(kMorningMs, 6410, "1-1", "verified");
  // The store is a temporary, gone at the end of the statement, before the file is looked at and
  // opened again.
  HistoryStore(path, HistoryStore::Opening::Create).Add(row);
  ASSERT_EQ(UserVersion(path), 1);

  const std::vector<SchemaStep> steps = WithVersion2();
  HistoryStore migrated(path, HistoryStore::Opening::Existing, steps);
  EXPECT_EQ(UserVersion(path), 2);
  // The row must survive the step and still be readable with a column that RunRow does not ask
  // for.
  EXPECT_EQ(migrated.Find({}), std::vector<RunRow>{row});
  Database database(path, false);
  EXPECT_EQ(
      database.Number("SELECT count(*) FROM pragma_table_info('runs') WHERE name = 'operator'"), 1);
}

TEST(HistorySchema, ANewerFileIsRefusedAndLeftAsItIs) {
  HistoryDir dir;
  const std::string path = dir.Path("newer.db");
  const std::vector<SchemaStep> steps = WithVersion2();
  HistoryStore(path, HistoryStore::Opening::Create, steps);
  try {
    // Without the third argument the store knows only the built-in steps, up to schema 1.
    HistoryStore store(path, HistoryStore::Opening::Existing);
    FAIL() << "a schema 2 file was opened";
  } catch (const HistoryError& error) {
    EXPECT_EQ(error.kind(), HistoryError::Kind::NewerSchema);
    EXPECT_EQ(std::string(error.what()),
              path + " was written by a newer Corvane (schema 2; this one knows up to 1)");
  }
  // The refusal must not have set the version back to 1.
  EXPECT_EQ(UserVersion(path), 2);
}

TEST(HistorySchema, WhatIsNoHistoryIsRefused) {
  HistoryDir dir;
  std::ofstream(dir.Path("text.db")) << "not a database, though long enough to look like a header "
                                        "of one to a reader that only counts bytes\n";
  EXPECT_EQ(KindOfOpening(dir.Path("text.db")), HistoryError::Kind::NotHistory);

  const std::string other = dir.Path("other.db");
  // A sound SQLite file whose user_version is still 0, as in a new one. The version alone cannot
  // tell it from an empty file, yet it must not be taken over.
  Database(other, true).Execute("CREATE TABLE parts (name TEXT)");
  EXPECT_EQ(KindOfOpening(other), HistoryError::Kind::NotHistory);

  try {
    HistoryStore store(dir.Path("missing.db"), HistoryStore::Opening::Existing);
    FAIL() << "a missing file was opened";
  } catch (const HistoryError& error) {
    EXPECT_EQ(error.kind(), HistoryError::Kind::Missing);
  }
  // Asking for an existing file must not leave an empty one behind.
  EXPECT_FALSE(std::filesystem::exists(dir.Path("missing.db")));
}

}  // namespace
}  // namespace corvane::history::test
