// SPDX-License-Identifier: Apache-2.0
#pragma once
// How a flash or verify run ended, for the command to report: in words on
// stderr (what failed, then a hint), and for the result line of --json.
#include <string>

#include "cli/words/flash_words.h"
#include "flash/flash_outcome.h"

namespace corvane::cli {

// A success has no hint.
struct Verdict {
  int code;
  std::string message;
  std::string hint;
};

// Says on stderr what a stop left or what failed and what to do next.
Verdict Conclude(const FlashOutcome& outcome, FailureFacts facts, const RunContext& run);

}  // namespace corvane::cli
