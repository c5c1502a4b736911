// SPDX-License-Identifier: Apache-2.0
// flash --all on 200 cameras with --history against the same run without,
// and against one with --log, on the real clock. A log or a history asks
// each camera for its info before its run, which costs alike; the history's
// own writes (a row per camera, each synced to the disk) are what it costs
// beyond the log.
#include <cstdio>
#include <filesystem>

#include "bench/cli_run.h"
#include "bench/flash_all_figures.h"
#include "bench/sealed_image_file.h"

namespace corvane::bench {
namespace {

constexpr std::uint32_t kImageSize = 16 * 1024;
constexpr int kCameras = 200;
// The history's writes: less than this many times the run with --log.
constexpr double kGoal = 1.01;

void RemoveHistory(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

}  // namespace

bool HistoryFigures(const BenchSetting& setting) {
  const std::string image = setting.directory + "/corvane_flash_all_history_bench.bin";
  const std::string history = setting.directory + "/corvane_flash_all_history_bench.db";
  WriteSealedImageFile(image, kBenchFamily, kImageSize);
  RemoveHistory(history);

  const std::string cameras = SimulatedCameras(kCameras);
  const std::string log = setting.directory + "/corvane_flash_all_history_bench.log";
  const CliRun without = MedianRun({cameras, "flash", "--all", image}, setting.runs);
  const CliRun logged = MedianRun({cameras, "flash", "--all", "--log", log, image}, setting.runs);
  const CliRun with =
      MedianRun({cameras, "flash", "--all", "--history", history, image}, setting.runs);
  const double ratio = with.wallSeconds / logged.wallSeconds;
  std::printf("%d cameras, flash --all:            %6.2f s\n", kCameras, without.wallSeconds);
  std::printf("%d cameras, flash --all --log:      %6.2f s  = %6.4f x without\n", kCameras,
              logged.wallSeconds, logged.wallSeconds / without.wallSeconds);
  std::printf("%d cameras, flash --all --history:  %6.2f s  = %6.4f x without, %6.4f x --log\n",
              kCameras, with.wallSeconds, with.wallSeconds / without.wallSeconds, ratio);
  std::remove(image.c_str());
  std::remove(log.c_str());
  RemoveHistory(history);

  const bool met = without.succeeded && logged.succeeded && with.succeeded && ratio < kGoal;
  std::printf("goal, the history's writes less than %.0f %% more time than --log: %s\n",
              (kGoal - 1) * 100, met ? "met" : "NOT met");
  return met;
}

}  // namespace corvane::bench
