// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a set of runs adds up to.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "history/run_row.h"

namespace corvane::history {

struct RunSummary {
  std::size_t runs = 0;
  std::map<std::string, std::size_t> outcomes;  // every outcome, 0 included
  // Flash runs that ended verified, failed or stopped are the attempts. Of
  // the distinct cameras (by deviceNumber) with an attempt among the runs,
  // `firstPassCameras` have their earliest attempt verified; the yield is
  // their share, nothing without attempts.
  std::size_t attemptedCameras = 0;
  std::size_t firstPassCameras = 0;
  std::optional<double> firstPassYield;
  std::map<std::string, std::size_t> failuresByKind;  // failed runs by failure word
  std::map<std::string, std::size_t> failuresByPort;  // failed runs by port path
  // Verified flash runs per hour, from the first run's start to the last
  // run's end; nothing when that span is empty.
  std::optional<double> camerasPerHour;
  std::optional<std::int64_t> firstStartMs;
  std::optional<std::int64_t> lastEndMs;
};

// `rows` oldest first, as HistoryStore::Find gives them.
RunSummary Summarize(const std::vector<RunRow>& rows);

}  // namespace corvane::history
