// SPDX-License-Identifier: Apache-2.0
#pragma once
// The names flash --json gives the run's stages and failure kinds. They are
// part of the documented output (docs/json.md) and stay as they are.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "flash/flash_failure.h"
#include "flash/flash_outcome.h"
#include "flash/flash_progress.h"
#include "flash/flash_stage.h"

namespace corvane::cli {

std::string StageName(FlashStage stage);        // e.g. "downloading"
std::string FailureName(FlashFailure failure);  // e.g. "download-failed"; "none"
std::string SignalName(int signal);             // "SIGINT" or "SIGTERM"
// The outcome of a successful run: "verified", or "current" when the camera
// held the image already and nothing was written.
std::string SuccessName(const FlashOutcome& outcome);

// {"offset", "expected", "found"}
nlohmann::json DifferenceJson(const FlashDifference& difference);
// {"event": "stage", "stage": ...}
nlohmann::json StageEvent(FlashStage stage);
// A progress line of the download or the read-back, with the bytes moved.
nlohmann::json ProgressEvent(FlashStage phase, int percent, std::uint64_t bytes);
// A progress line of the programming: no bytes of its own, and what the
// camera answered as `cameraPercent` when that was not the percent shown.
nlohmann::json ProgrammingEvent(const FlashProgress& progress);
// Tags one camera's event, for the commands that run several: its
// deviceNumber, the wire's unsigned number as every JSON line gives it, and
// its port path, left out where the bus cannot tell.
void TagCamera(nlohmann::json& event, std::uint32_t deviceNumber, const std::string& portPath);
// A result line as every command has it: `outcome`, the failure kind, the
// exit code, the message, the hint (left out when empty) and the first
// difference.
nlohmann::json ResultLine(const std::string& outcome, const FlashOutcome& flashOutcome, int code,
                          const std::string& message, const std::string& hint);
// A run's result line, with what a stop left.
nlohmann::json ResultEvent(const FlashOutcome& outcome, int code, const std::string& message,
                           const std::string& hint);

}  // namespace corvane::cli
