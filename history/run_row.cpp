// SPDX-License-Identifier: Apache-2.0
#include "history/run_row.h"

#include <algorithm>
#include <iterator>

namespace corvane::history {

bool IsOutcome(const std::string& word) {
  return std::find(std::begin(kOutcomes), std::end(kOutcomes), word) != std::end(kOutcomes);
}

}  // namespace corvane::history
