// SPDX-License-Identifier: Apache-2.0
// flash --all on 2 to 64 cameras against flash on one, on the real clock.
#include <cstdio>
#include <map>

#include "bench/cli_run.h"
#include "bench/flash_all_figures.h"
#include "bench/sealed_image_file.h"

namespace corvane::bench {
namespace {

// Measures how the wall time of flash --all grows with the number of cameras, as a multiple of one
// camera's plain flash. TimeFigures writes one image, runs the single camera first as the divisor,
// then each larger count, and only afterwards holds the stored ratios against kGoals. Counts
// without a goal are printed only, but a failed run among them still fails the whole figure.
constexpr std::uint32_t kImageSize = 256 * 1024;
// At most this many times one camera's wall time, by camera count.
const std::map<int, double> kGoals = {{8, 1.3}, {64, 1.2}};

}  // namespace

std::string SimulatedCameras(int count) {
  std::string text = "--simulate=";
  for (int i = 1; i <= count; ++i) {
    if (i > 1) text += ",";
    // Two cameras give "--simulate=1:2:prog=4000,2:2:prog=4000".
    text += std::to_string(i) + ":" + std::to_string(kBenchFamily) + ":prog=4000";
  }
  return text;
}

bool TimeFigures(const BenchSetting& setting) {
  const std::string image = setting.directory + "/corvane_flash_all_bench.bin";
  WriteSealedImageFile(image, kBenchFamily, kImageSize);

  const double one = MedianRun({SimulatedCameras(1), "flash", image}, setting.runs).wallSeconds;
  std::printf("one camera, flash:        %6.2f s\n", one);
  bool ran = one > 0;
  std::map<int, double> ratios;
  for (const int count : {2, 8, 32, 64}) {
    const CliRun all = MedianRun({SimulatedCameras(count), "flash", "--all", image}, setting.runs);
    // With one camera at 5 s, eight at 6 s give 1.2, within their 1.3.
    ratios[count] = all.wallSeconds / one;
    std::printf("%2d cameras, flash --all:  %6.2f s  = %5.2f x one camera (in turn: %d x)\n", count,
                all.wallSeconds, ratios[count], count);
    ran = ran && all.succeeded;
  }
  std::remove(image.c_str());
  bool met = ran;
  for (const auto& [count, goal] : kGoals) {
    // Each count in kGoals must also be in the loop above, since operator[] would insert a ratio
    // of 0.
    const bool goalMet = ran && ratios[count] <= goal;
    std::printf("goal, %d cameras at most %.1f x one camera: %s\n", count, goal,
                goalMet ? "met" : "NOT met");
    met = met && goalMet;
  }
  return met;
}

}  // namespace corvane::bench
