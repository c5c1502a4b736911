// SPDX-License-Identifier: Apache-2.0
// What the runs add up to, for people and for programs.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/history/history_views.h"
#include "cli/views/json_output.h"
#include "history/utc_time.h"

namespace corvane::cli {
namespace {

using nlohmann::json;

// An absent value becomes null, so that its key stays in the object and a reader can tell
// "unknown" from zero.
template <typename T>
json OrNull(const std::optional<T>& value) {
  return value ? json(*value) : json(nullptr);
}

// As OrNull, but the milliseconds are written as UTC text.
json TimeOrNull(const std::optional<std::int64_t>& ms) {
  return ms ? json(history::UtcText(*ms)) : json(nullptr);
}

json SummaryJson(const history::RunSummary& summary) {
  return {{"runs", summary.runs},
          {"outcomes", summary.outcomes},
          {"attemptedCameras", summary.attemptedCameras},
          {"firstPassCameras", summary.firstPassCameras},
          {"firstPassYield", OrNull(summary.firstPassYield)},
          {"failuresByKind", json(summary.failuresByKind)},
          {"failuresByPort", json(summary.failuresByPort)},
          {"camerasPerHour", OrNull(summary.camerasPerHour)},
          {"firstTime", TimeOrNull(summary.firstStartMs)},
          {"lastEndTime", TimeOrNull(summary.lastEndMs)}};
}

// An empty map prints "none" under its title; a name longer than 24 characters is not cut but
// pushes its count to the right.
void PrintCounts(const char* title, const std::map<std::string, std::size_t>& counts) {
  std::printf("%s\n", title);
  if (counts.empty()) std::printf("  none\n");
  for (const auto& [name, count] : counts) std::printf("  %-24s %zu\n", name.c_str(), count);
}

// The counts line up at column 28: two spaces, a name padded to 24 and one space take the same 27
// characters as the fixed labels.
void PrintText(const history::RunSummary& summary) {
  std::printf("runs                       %zu\n", summary.runs);
  for (const auto& [outcome, count] : summary.outcomes) {
    std::printf("  %-24s %zu\n", outcome.c_str(), count);
  }
  // The yield is a fraction, so 0.95 prints as 95.0%; without a value a dash stands there instead
  // of a misleading 0%.
  if (summary.firstPassYield) {
    std::printf("first-pass yield           %.1f%% (%zu of %zu cameras)\n",
                *summary.firstPassYield * 100, summary.firstPassCameras, summary.attemptedCameras);
  } else {
    std::printf("first-pass yield           - (no camera flashed)\n");
  }
  if (summary.camerasPerHour) {
    std::printf("cameras per hour           %.1f\n", *summary.camerasPerHour);
  } else {
    std::printf("cameras per hour           -\n");
  }
  // firstStartMs alone decides whether the line is printed, so a summary that sets it must set
  // lastEndMs too.
  if (summary.firstStartMs) {
    std::printf("from %s to %s\n", history::UtcText(*summary.firstStartMs).c_str(),
                history::UtcText(*summary.lastEndMs).c_str());
  }
  PrintCounts("failures by kind", summary.failuresByKind);
  PrintCounts("failures by port", summary.failuresByPort);
}

}  // namespace

// Inside this function json is the flag and hides the alias for nlohmann::json, which is why the
// object is built in SummaryJson.
void PrintSummary(const history::RunSummary& summary, bool json) {
  if (json) {
    std::printf("%s\n", JsonText(SummaryJson(summary), -1).c_str());
  } else {
    PrintText(summary);
  }
}

}  // namespace corvane::cli
