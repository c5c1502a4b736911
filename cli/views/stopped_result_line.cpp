// SPDX-License-Identifier: Apache-2.0
#include "cli/views/stopped_result_line.h"

#include <csignal>
#include <list>
#include <utility>

#include "cli/commands/flash_interruption.h"
#include "cli/views/flash_json.h"
#include "cli/views/json_output.h"

namespace corvane::cli {
namespace {

// Builds the JSON result lines for SIGINT and SIGTERM ahead of time and hands their character
// pointers to FlashInterruption. Each call adds a new pair and keeps the earlier ones, so pointers
// handed over before stay readable.
std::string LineFor(int signal, const std::string& portPath) {
  nlohmann::json result = ResultLine(
      "stopped", FlashOutcome{FlashFailure::Stopped, std::nullopt}, InterruptedExitCode(signal),
      "stopped by " + SignalName(signal), "nothing was written to the camera: run the flash again");
  result["signal"] = SignalName(signal);
  result["stateLeft"] = StateLeftIn(FlashStage::Opening);
  if (!portPath.empty()) result["portPath"] = portPath;
  // The newline is part of the text, because the handler can only write the bytes as they stand.
  return JsonText(result, -1) + "\n";
}

}  // namespace

void PrepareStoppedResultLine(const std::string& portPath) {
  // Never freed nor moved: the handler may read an earlier pair at any time.
  static std::list<std::pair<std::string, std::string>> lines;
  const auto& made = lines.emplace_back(LineFor(SIGINT, portPath), LineFor(SIGTERM, portPath));
  // Handed over only once both strings are complete.
  FlashInterruption::SetAtOnceOutput(made.first.c_str(), made.second.c_str());
}

}  // namespace corvane::cli
