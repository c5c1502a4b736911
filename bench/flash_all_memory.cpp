// SPDX-License-Identifier: Apache-2.0
// The host's memory per extra camera under flash --all. The virtual cameras
// live in corvane-cli's own process, and each holds the download packet it
// received (header and image) as its flash, in pages of its own that are
// touched once. So each run's peak resident memory is taken, the one-camera
// run's peak subtracted, and each extra camera's packet taken off: what is
// left is what the host spends per camera (its threads, its read-back or
// download buffer, its view).
#include <cstdio>

#include "bench/cli_run.h"
#include "bench/flash_all_figures.h"
#include "bench/sealed_image_file.h"
#include "wire/command_packet.h"

namespace corvane::bench {
namespace {

constexpr double kMiB = 1 << 20;
constexpr double kImageShare = 1.1;   // at most this many images per extra camera,
constexpr double kExtraBytes = kMiB;  // plus this

std::uint64_t PeakOf(const BenchSetting& setting, const std::string& image, int count) {
  const CliRun run = MedianRun({SimulatedCameras(count), "flash", "--all", image}, setting.runs);
  return run.succeeded ? run.peakResidentBytes : 0;
}

// One image size: the one-camera peak, then each larger count against it.
bool ImageSizeRows(const BenchSetting& setting, std::uint32_t mib) {
  const std::uint32_t size = mib << 20;
  const std::string image = setting.directory + "/corvane_flash_all_memory.bin";
  WriteSealedImageFile(image, kBenchFamily, size);
  const double cameraFlash = size + wire::CommandPacket::kHeaderSize;
  const double goal = kImageShare * size + kExtraBytes;

  const std::uint64_t one = PeakOf(setting, image, 1);
  std::printf("%2u MiB image,  1 camera:  peak %7.1f MiB\n", mib, one / kMiB);
  bool met = one > 0;
  for (const int count : {8, 64}) {
    const std::uint64_t peak = PeakOf(setting, image, count);
    const double perCamera =
        (static_cast<double>(peak) - static_cast<double>(one)) / (count - 1) - cameraFlash;
    const bool rowMet = one > 0 && peak > 0 && perCamera <= goal;
    std::printf(
        "%2u MiB image, %2d cameras: peak %7.1f MiB, per extra camera %6.2f MiB = %4.2f x image "
        "(goal at most %.2f MiB): %s\n",
        mib, count, peak / kMiB, perCamera / kMiB, perCamera / size, goal / kMiB,
        rowMet ? "met" : "NOT met");
    met = met && rowMet;
  }
  std::remove(image.c_str());
  return met;
}

}  // namespace

bool MemoryFigures(const BenchSetting& setting) {
  std::printf(
      "host memory per extra camera, the virtual cameras' flash not counted; goal %.1f x "
      "image + %.0f MiB\n",
      kImageShare, kExtraBytes / kMiB);
  bool met = true;
  for (const std::uint32_t mib : {4u, 16u}) met = ImageSizeRows(setting, mib) && met;
  return met;
}

}  // namespace corvane::bench
