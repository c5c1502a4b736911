// SPDX-License-Identifier: Apache-2.0
#include "history/log_import.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "history/history_error.h"
#include "history/row_json.h"

namespace corvane::history {

// Reads the log line by line, parses each and hands it to RowOfLogLine; the first line that fails
// ends the read with an exception, so no partial list is returned.
std::vector<RunRow> ReadLogFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    throw HistoryError(HistoryError::Kind::CannotRead,
                       "cannot read " + path + ": " + std::strerror(errno));
  }
  std::vector<RunRow> rows;
  std::size_t number = 0;
  for (std::string line; std::getline(file, line);) {
    // Blank lines count too, so the number in a message is the line's place in the file.
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    try {
      rows.push_back(RowOfLogLine(nlohmann::json::parse(line)));
    } catch (const std::exception& e) {
      const bool syntax = dynamic_cast<const nlohmann::json::parse_error*>(&e) != nullptr;
      throw HistoryError(HistoryError::Kind::BadLine,
                         path + ":" + std::to_string(number) + ": " +
                             (syntax ? std::string("not JSON") : std::string(e.what())));
    }
  }
  // getline ends the loop at the end of the file and on a read error alike; bad() tells the
  // latter.
  if (file.bad()) {
    throw HistoryError(HistoryError::Kind::CannotRead, "cannot read " + path);
  }
  return rows;
}

}  // namespace corvane::history
