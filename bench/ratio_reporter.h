// SPDX-License-Identifier: Apache-2.0
#pragma once
// Prints Google Benchmark's usual table, then each goal as the ratio of two
// benchmarks' bytes per second measured in the same run.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace corvane::bench {

struct Ratio {
  std::string what;
  std::string ours;       // benchmark name, e.g. "BM_CrcRaw/16"
  std::string reference;  // benchmark name
  double goal;            // the least ratio that meets the goal
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<Ratio> ratios)
      : ConsoleReporter(OO_Tabular), ratios_(std::move(ratios)) {}

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  std::vector<Ratio> ratios_;
  std::map<std::string, double> bytesPerSecond_;
};

}  // namespace corvane::bench
