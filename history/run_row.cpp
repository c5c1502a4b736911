// SPDX-License-Identifier: Apache-2.0
#include "history/run_row.h"

#include <algorithm>
#include <iterator>

namespace corvane::history {

bool IsOutcome(const std::string& word) {
  return std::find(std::begin(kOutcomes), std::end(kOutcomes), word) != std::end(kOutcomes);
}

std::string ImageFileName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace corvane::history
