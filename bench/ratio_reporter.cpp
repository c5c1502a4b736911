// SPDX-License-Identifier: Apache-2.0
#include "bench/ratio_reporter.h"

#include <cstdio>

namespace corvane::bench {

// Collects rates by benchmark name as results arrive and compares them once the run has ended, so
// the two sides of a ratio may be measured in either order. With repetitions, the last one's rate
// replaces the earlier ones.
void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // Aggregates such as mean and median, and runs that ended in an error, leave no rate behind.
    if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
    const auto rate = run.counters.find("bytes_per_second");
    if (rate != run.counters.end()) bytesPerSecond_[run.benchmark_name()] = rate->second;
  }
  ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::printf("\n%-44s %10s %10s %7s %6s\n", "goal", "ours GB/s", "ref GB/s", "ratio", "goal");
  for (const Ratio& ratio : ratios_) {
    const auto ours = bytesPerSecond_.find(ratio.ours);
    const auto reference = bytesPerSecond_.find(ratio.reference);
    // A side can be missing when a filter left it out or it failed; the goal is then skipped.
    if (ours == bytesPerSecond_.end() || reference == bytesPerSecond_.end()) continue;
    const double value = ours->second / reference->second;
    std::printf("%-44s %10.2f %10.2f %6.2fx %5.1fx %s\n", ratio.what.c_str(), ours->second / 1e9,
                reference->second / 1e9, value, ratio.goal, value >= ratio.goal ? "met" : "MISSED");
  }
  std::fflush(stdout);
}

}  // namespace corvane::bench
