// SPDX-License-Identifier: Apache-2.0
#pragma once
// The names flash --json gives the run's stages and failure kinds. They are
// part of the documented output (docs/json.md) and stay as they are.
#include <nlohmann/json.hpp>
#include <string>

#include "flash/flash_failure.h"
#include "flash/flash_outcome.h"
#include "flash/flash_stage.h"

namespace corvane::cli {

std::string StageName(FlashStage stage);        // e.g. "downloading"
std::string FailureName(FlashFailure failure);  // e.g. "download-failed"; "none"
std::string SignalName(int signal);             // "SIGINT" or "SIGTERM"

// {"offset", "expected", "found"}
nlohmann::json DifferenceJson(const FlashDifference& difference);
// A run's result line: its outcome, failure kind, exit code, message and
// hint (left out when empty), the first difference, and what a stop left.
nlohmann::json ResultEvent(const FlashOutcome& outcome, int code, const std::string& message,
                           const std::string& hint);

}  // namespace corvane::cli
