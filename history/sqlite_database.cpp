// SPDX-License-Identifier: Apache-2.0
#include "history/sqlite_database.h"

#include <sqlite3.h>

namespace corvane::history {
namespace {

// Long enough for several stations' processes writing one file at once: a
// row's transaction takes milliseconds.
constexpr int kBusyTimeoutMs = 30000;

}  // namespace

Database::Database(const std::string& path, bool create) : path_(path) {
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) {
    const std::string words = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    sqlite3_close(db_);
    db_ = nullptr;
    throw HistoryError(create ? HistoryError::Kind::CannotWrite : HistoryError::Kind::CannotRead,
                       "cannot open " + path + ": " + words);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
}

Database::~Database() {
  sqlite3_close(db_);
}

void Database::Check(int code, HistoryError::Kind kind) const {
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
  if ((code & 0xff) == SQLITE_NOTADB) kind = HistoryError::Kind::NotHistory;
  throw HistoryError(kind, path_ + ": " + sqlite3_errmsg(db_));
}

void Database::Execute(const std::string& sql) {
  Check(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), HistoryError::Kind::CannotWrite);
}

std::int64_t Database::Number(const std::string& sql) {
  Statement statement(*this, sql);
  return statement.Step() ? statement.Integer(0) : 0;
}

std::int64_t Database::LastRowId() const {
  return sqlite3_last_insert_rowid(db_);
}

Statement::Statement(Database& database, const std::string& sql) : database_(database) {
  database_.Check(sqlite3_prepare_v2(database_.handle(), sql.c_str(), -1, &statement_, nullptr),
                  HistoryError::Kind::CannotRead);
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

Statement& Statement::Bind(std::int64_t value) {
  database_.Check(sqlite3_bind_int64(statement_, ++bound_, value), HistoryError::Kind::CannotRead);
  return *this;
}

Statement& Statement::Bind(double value) {
  database_.Check(sqlite3_bind_double(statement_, ++bound_, value), HistoryError::Kind::CannotRead);
  return *this;
}

Statement& Statement::Bind(const std::string& value) {
  database_.Check(
      sqlite3_bind_text(statement_, ++bound_, value.data(), int(value.size()), SQLITE_TRANSIENT),
      HistoryError::Kind::CannotRead);
  return *this;
}

Statement& Statement::BindNull() {
  database_.Check(sqlite3_bind_null(statement_, ++bound_), HistoryError::Kind::CannotRead);
  return *this;
}

bool Statement::Step() {
  const int code = sqlite3_step(statement_);
  database_.Check(code, sqlite3_stmt_readonly(statement_) ? HistoryError::Kind::CannotRead
                                                          : HistoryError::Kind::CannotWrite);
  return code == SQLITE_ROW;
}

std::int64_t Statement::Integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

double Statement::Real(int column) const {
  return sqlite3_column_double(statement_, column);
}

std::string Statement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return text ? std::string(text, sqlite3_column_bytes(statement_, column)) : std::string();
}

bool Statement::IsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

Transaction::Transaction(Database& database) : database_(database) {
  database_.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!done_) sqlite3_exec(database_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
  database_.Execute("COMMIT");
  done_ = true;
}

}  // namespace corvane::history
