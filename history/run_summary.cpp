// SPDX-License-Identifier: Apache-2.0
#include "history/run_summary.h"

#include <algorithm>
#include <set>

namespace corvane::history {
namespace {

bool IsAttempt(const RunRow& row) {
  return row.command == "flash" &&
         (row.outcome == "verified" || row.outcome == "failed" || row.outcome == "stopped");
}

void CountFirstPasses(const std::vector<RunRow>& rows, RunSummary& summary) {
  std::set<std::uint32_t> seen;
  for (const RunRow& row : rows) {
    if (!IsAttempt(row) || !row.deviceNumber || !seen.insert(*row.deviceNumber).second) continue;
    if (row.outcome == "verified") ++summary.firstPassCameras;
  }
  summary.attemptedCameras = seen.size();
  if (!seen.empty())
    summary.firstPassYield = double(summary.firstPassCameras) / double(seen.size());
}

void CountPerHour(const std::vector<RunRow>& rows, RunSummary& summary) {
  if (rows.empty()) return;
  summary.firstStartMs = rows.front().startMs;
  std::int64_t lastEnd = rows.front().endMs;
  std::size_t verified = 0;
  for (const RunRow& row : rows) {
    lastEnd = std::max(lastEnd, row.endMs);
    if (row.command == "flash" && row.outcome == "verified") ++verified;
  }
  summary.lastEndMs = lastEnd;
  const std::int64_t spanMs = lastEnd - *summary.firstStartMs;
  if (spanMs > 0) summary.camerasPerHour = double(verified) * 3'600'000.0 / double(spanMs);
}

}  // namespace

RunSummary Summarize(const std::vector<RunRow>& rows) {
  RunSummary summary;
  summary.runs = rows.size();
  for (const char* outcome : kOutcomes) summary.outcomes[outcome] = 0;
  for (const RunRow& row : rows) {
    ++summary.outcomes[row.outcome];
    if (row.outcome != "failed") continue;
    ++summary.failuresByKind[row.failure];
    ++summary.failuresByPort[row.portPath];
  }
  CountFirstPasses(rows, summary);
  CountPerHour(rows, summary);
  return summary;
}

}  // namespace corvane::history
