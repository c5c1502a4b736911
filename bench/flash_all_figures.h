// SPDX-License-Identifier: Apache-2.0
#pragma once
// The figures of the flash --all bench. Each prints its rows and says of
// each of its goals whether it is met; true when all are.
#include <cstdint>
#include <string>

namespace corvane::bench {

inline constexpr std::int32_t kBenchFamily = 2;

struct BenchSetting {
  int runs = 1;           // per row, the median shown
  std::string directory;  // for the image files
};

// The --simulate option for `count` cameras of the image's family, numbered
// from 1, that each take 4 s to program.
std::string SimulatedCameras(int count);

bool TimeFigures(const BenchSetting& setting);
bool HistoryFigures(const BenchSetting& setting);
bool MemoryFigures(const BenchSetting& setting);

}  // namespace corvane::bench
