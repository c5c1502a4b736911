// SPDX-License-Identifier: Apache-2.0
#include "bench/process_meter.h"

#include <sys/resource.h>

#include <fstream>
#include <string>

namespace corvane::bench {
namespace {

// Takes a snapshot of the process's running totals at construction and subtracts it from a second
// one in Stop(). Stop() changes nothing, so it can be called repeatedly, each time measuring from
// construction. The memory peak is not a difference: it is read as it stands, and covers the
// metered interval because the constructor resets it first.
struct Counters {
  double cpuSeconds;
  double kernelCpuSeconds;
  long pageFaults;
};

Counters Read() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return Counters{seconds(use.ru_utime) + seconds(use.ru_stime), seconds(use.ru_stime),
                  use.ru_minflt + use.ru_majflt};
}

// VmHWM from /proc/self/status, in bytes.
std::uint64_t PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The value is in kB: for "VmHWM:  5120 kB", stoull skips the blanks, stops after 5120, and
    // the result is 5,242,880 bytes.
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}

}  // namespace

ProcessMeter::ProcessMeter() {
  // "5" resets the peak to the current resident size (Linux 4.0 and later).
  std::ofstream("/proc/self/clear_refs") << "5";
  const Counters now = Read();
  cpuSeconds_ = now.cpuSeconds;
  kernelCpuSeconds_ = now.kernelCpuSeconds;
  pageFaults_ = now.pageFaults;
}

ProcessUse ProcessMeter::Stop() const {
  const Counters now = Read();
  return ProcessUse{now.cpuSeconds - cpuSeconds_, now.kernelCpuSeconds - kernelCpuSeconds_,
                    now.pageFaults - pageFaults_, PeakResidentBytes()};
}

}  // namespace corvane::bench
