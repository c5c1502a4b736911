// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which runs a query takes; every condition given must hold.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace corvane::history {

struct RunFilter {
  std::optional<std::uint32_t> deviceNumber{};
  std::optional<std::string> portPath{};
  // The image's file name (its folders are ignored), or the start of its
  // SHA-256 in hex: a run matching either is taken.
  std::optional<std::string> image{};
  std::optional<std::int64_t> sinceMs{};  // runs that began at or after it
  std::optional<std::int64_t> untilMs{};  // runs that began before it
  std::optional<std::string> outcome{};
  std::optional<std::size_t> last{};  // only the most recent N of those
};

// The filter as SQL over the table `runs`: a WHERE clause (empty for none)
// and its parameters' texts and numbers, bound in order by BindFilter.
struct FilterClause {
  std::string where;
  std::string limit;  // " LIMIT N" for `last`, to go with a newest-first order
};
FilterClause ClauseOf(const RunFilter& filter);

class Statement;
void BindFilter(Statement& statement, const RunFilter& filter);

}  // namespace corvane::history
