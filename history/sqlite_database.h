// SPDX-License-Identifier: Apache-2.0
#pragma once
// A thin owner of an SQLite connection and its prepared statements: every
// call that fails throws HistoryError naming the file and SQLite's words.
#include <cstdint>
#include <optional>
#include <string>

#include "history/history_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace corvane::history {

class Database {
 public:
  // Opens FILE, creating it only when `create`.
  Database(const std::string& path, bool create);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Runs statements that return no rows.
  void Execute(const std::string& sql);
  // The first column of the first row as a number.
  std::int64_t Number(const std::string& sql);
  std::int64_t LastRowId() const;
  const std::string& path() const { return path_; }
  sqlite3* handle() const { return db_; }
  // Throws for `code` unless it is SQLITE_OK, SQLITE_ROW or SQLITE_DONE.
  void Check(int code, HistoryError::Kind kind) const;

 private:
  std::string path_;
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  Statement(Database& database, const std::string& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds the next parameter (from 1 on).
  Statement& Bind(std::int64_t value);
  Statement& Bind(double value);
  Statement& Bind(const std::string& value);
  Statement& BindNull();
  // Steps once: true while a row is there.
  bool Step();
  std::int64_t Integer(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

 private:
  Database& database_;
  sqlite3_stmt* statement_ = nullptr;
  int bound_ = 0;
};

// One transaction: committed by Commit, rolled back when left otherwise.
class Transaction {
 public:
  // IMMEDIATE: the write lock is taken at the start, so that two writers
  // wait for each other instead of failing at their first write.
  explicit Transaction(Database& database);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Database& database_;
  bool done_ = false;
};

}  // namespace corvane::history
