// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the process spends between two points: CPU time of all its threads,
// page faults, and the peak of its resident memory in between.
#include <cstdint>

namespace corvane::bench {

struct ProcessUse {
  double cpuSeconds = 0;
  double kernelCpuSeconds = 0;  // the part spent in the kernel (page faults, zeroing, reads)
  long pageFaults = 0;
  std::uint64_t peakResidentBytes = 0;
};

class ProcessMeter {
 public:
  // Starts counting; resets the kernel's resident-memory peak to now.
  ProcessMeter();
  ProcessUse Stop() const;

 private:
  double cpuSeconds_ = 0;
  double kernelCpuSeconds_ = 0;
  long pageFaults_ = 0;
};

}  // namespace corvane::bench
