// SPDX-License-Identifier: Apache-2.0
#pragma once
// What went wrong with a history file, by kind, so that each front end can
// give it its own exit code.
#include <stdexcept>
#include <string>

namespace corvane::history {

class HistoryError : public std::runtime_error {
 public:
  enum class Kind {
    Missing,      // a query of a file that does not exist
    NotHistory,   // not an SQLite file, or one with other tables
    NewerSchema,  // written by a newer Corvane
    BadLine,      // an import line that cannot be read
    CannotRead,
    CannotWrite,
  };
  HistoryError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace corvane::history
