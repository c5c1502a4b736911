// SPDX-License-Identifier: Apache-2.0
#include "history/run_filter.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "history/run_row.h"
#include "history/sqlite_database.h"

namespace corvane::history {
namespace {

// Turns a filter into SQL in two passes that must agree: ClauseOf writes the conditions with ?
// placeholders, BindFilter then supplies their values. Both take the filter's fields in the same
// order, so a condition added to one needs its value at the same place in the other.
std::string LowerHex(const std::string& text) {
  std::string lower;
  for (char c : text) lower += char(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool IsHex(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
  });
}

}  // namespace

FilterClause ClauseOf(const RunFilter& filter) {
  std::vector<std::string> conditions;
  if (filter.deviceNumber) conditions.push_back("device_number = ?");
  if (filter.portPath) conditions.push_back("port_path = ?");
  if (filter.image) {
    // Text such as cafe may be a file name or the start of a hash, so both are tried, which takes
    // three placeholders instead of one.
    conditions.push_back(IsHex(*filter.image)
                             ? "(image_file = ? OR substr(image_sha256, 1, length(?)) = ?)"
                             : "image_file = ?");
  }
  if (filter.sinceMs) conditions.push_back("start_ms >= ?");
  // The end is excluded, so back-to-back ranges do not take the same run twice.
  if (filter.untilMs) conditions.push_back("start_ms < ?");
  if (filter.outcome) conditions.push_back("outcome = ?");
  FilterClause clause;
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    clause.where += (i == 0 ? " WHERE " : " AND ") + conditions[i];
  }
  if (filter.last) clause.limit = " LIMIT " + std::to_string(*filter.last);
  return clause;
}

void BindFilter(Statement& statement, const RunFilter& filter) {
  if (filter.deviceNumber) statement.Bind(std::int64_t{*filter.deviceNumber});
  if (filter.portPath) statement.Bind(*filter.portPath);
  if (filter.image) {
    statement.Bind(ImageFileName(*filter.image));
    // The same test as in ClauseOf, to match its placeholders: the hash start is bound twice, for
    // length(?) and for the comparison.
    if (IsHex(*filter.image)) {
      statement.Bind(LowerHex(*filter.image)).Bind(LowerHex(*filter.image));
    }
  }
  if (filter.sinceMs) statement.Bind(*filter.sinceMs);
  if (filter.untilMs) statement.Bind(*filter.untilMs);
  if (filter.outcome) statement.Bind(*filter.outcome);
}

}  // namespace corvane::history
