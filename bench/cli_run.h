// SPDX-License-Identifier: Apache-2.0
#pragma once
// corvane-cli run as a child process, its output thrown away: how long it
// took on the real clock and the peak of its resident memory.
#include <cstdint>
#include <string>
#include <vector>

namespace corvane::bench {

struct CliRun {
  bool succeeded = false;  // exit code 0: every camera verified
  double wallSeconds = 0;
  std::uint64_t peakResidentBytes = 0;
};

CliRun RunCli(const std::vector<std::string>& arguments);

// `runs` runs; the median of each figure, so that one run disturbed by
// another process on the machine does not decide. Fails when any run failed.
CliRun MedianRun(const std::vector<std::string>& arguments, int runs);

}  // namespace corvane::bench
