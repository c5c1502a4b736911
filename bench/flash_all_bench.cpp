// SPDX-License-Identifier: Apache-2.0
// flash --all over many virtual cameras: corvane-cli itself, on the real
// clock, each camera taking 4 s to program.
//
// time: flash --all on 2, 8, 32 and 64 cameras against flash on one. The
//   cameras' commands take turns through the link's lock, so the gain can
//   only come from the cameras programming at the same time.
// history: flash --all on 200 cameras with --history against the same run
//   without and with --log, each row synced to the disk as its run ends.
// memory: the host's peak memory per extra camera for 4 and 16 MiB images,
//   the virtual cameras' own flash taken off (see flash_all_memory.cpp).
//
//   corvane_flash_all_bench [runs per row [figure ...]]   (figures: time history memory
//   unless given)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "bench/flash_all_figures.h"

namespace {

struct Figure {
  const char* name;
  bool (*run)(const corvane::bench::BenchSetting&);
};
constexpr Figure kFigures[] = {
    {"time", corvane::bench::TimeFigures},
    {"history", corvane::bench::HistoryFigures},
    {"memory", corvane::bench::MemoryFigures},
};

bool Chosen(const Figure& figure, int argc, char** argv) {
  if (argc <= 2) return true;
  return std::any_of(argv + 2, argv + argc,
                     [&](const char* name) { return std::strcmp(name, figure.name) == 0; });
}

}  // namespace

int main(int argc, char** argv) {
  corvane::bench::BenchSetting setting;
  setting.runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  setting.directory = std::filesystem::temp_directory_path().string();
  bool met = true;
  for (const Figure& figure : kFigures) {
    if (!Chosen(figure, argc, argv)) continue;
    met = figure.run(setting) && met;
  }
  return met ? 0 : 1;
}
