// SPDX-License-Identifier: Apache-2.0
// A whole flash of 1, 16 and 64 MiB images onto a virtual camera in this
// process, on the virtual clock: file read, checks, family query, download,
// programming, read-back and compare. Each size runs in a child process of
// its own, so that one run's heap does not flatter or burden the next.
//
//   corvane_pipeline_bench [runs per size [MiB ...]]   (sizes: 1 16 64 unless given)
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/process_meter.h"
#include "flash/flash_update.h"
#include "image/image_builder.h"
#include "image/markers.h"
#include "kit/kit.h"
#include "kit/simulated/simulated_bus.h"
#include "link/driver_connection.h"
#include "platform/clock.h"
#include "platform/notify.h"
#include "sim/virtual_camera.h"

namespace corvane::bench {
namespace {

constexpr std::uint32_t kCameraNumber = 4711;
constexpr std::int32_t kFamily = 2;

constexpr int kStages = static_cast<int>(FlashStage::Verified) + 1;

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

// Asks for the one camera and the one file, and records how it ended and
// the CPU time spent from each stage to the next.
class QuietView : public FlashView {
 public:
  explicit QuietView(std::string path) : path_(std::move(path)) {}
  RequestOrFailure ReadRequest() override {
    last_ = ProcessCpuSeconds();
    return RequestFor(path_, kCameraNumber);
  }
  void ShowStage(FlashStage stage) override {
    const double now = ProcessCpuSeconds();
    if (current_ >= 0) stageSeconds[current_] += now - last_;
    current_ = static_cast<int>(stage);
    last_ = now;
  }
  void ClearStatus() override {}
  void SetProgress(FlashProgress) override {}
  void ShowFailure(FlashFailure, const std::string& message) override { failure = message; }
  void ShowSuccess(const std::string&, const std::string&) override {}

  std::string failure;
  double stageSeconds[kStages] = {};

 private:
  std::string path_;
  int current_ = -1;
  double last_ = 0;
};

// A sealed image of exactly `size` bytes with pseudo-random contents.
void WriteImage(const std::string& path, std::uint32_t size) {
  std::vector<std::uint8_t> payload(size - 4 - FindNoticeMarker(kFamily)->MatchedLength());
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  for (auto& byte : payload) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    byte = static_cast<std::uint8_t>(state >> 56);
  }
  const auto image = BuildImage(kFamily, payload);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(image->data()), static_cast<std::streamsize>(size));
}

struct Figures {
  bool succeeded;
  std::string failure;
  ProcessUse use;
  std::vector<double> stageSeconds;
};

// One flash run, metered from the press of the button to its end.
Figures FlashOnce(const std::string& path, std::uint32_t size) {
  clock::VirtualClock virtualClock;
  clock::ScopedClock scopedClock(virtualClock);
  kit::SimulatedBus bus;
  kit::UseBus(&bus);
  sim::CameraSettings settings = sim::SettingsForFamily(kFamily, kCameraNumber);
  settings.flashCapacity = std::max(settings.flashCapacity, size);
  bus.Plug(std::make_shared<sim::VirtualCamera>(settings));

  notify::MessageQueue queue;
  notify::ScopedWindow window(queue);
  Figures figures{false, "no driver connection", {}, {}};
  if (Succeeded(OpenDriverConnection(window.handle())) &&
      kit::WaitForAttachedReports(driverHandle, 10'000) && queue.Take(10'000)) {
    QuietView view(path);
    const ProcessMeter meter;
    const FlashOutcome outcome = RunFlashUpdate(view);
    figures = Figures{outcome.succeeded(),
                      view.failure,
                      meter.Stop(),
                      {view.stageSeconds, view.stageSeconds + kStages}};
  }
  if (driverHandle != nullptr) CloseDriverConnection();
  kit::UseBus(nullptr);
  return figures;
}

void PrintRow(std::uint32_t mib, const Figures& f) {
  const double bytes = double{1u << 20} * mib;
  if (!f.succeeded) {
    std::printf("%6u MiB  run failed: %s\n", mib, f.failure.c_str());
    return;
  }
  const double perCpuSecond = bytes / 1e6 / f.use.cpuSeconds;
  const double rssMultiple = static_cast<double>(f.use.peakResidentBytes) / bytes;
  const double rssGoal = 3.2 * bytes + 32.0 * (1u << 20);
  const double kernelShare = 100.0 * f.use.kernelCpuSeconds / f.use.cpuSeconds;
  std::printf("%6u MiB %10.3f %7.0f%% %12.0f %10.2fx %9s %14.1f  ", mib, f.use.cpuSeconds,
              kernelShare, perCpuSecond, rssMultiple,
              f.use.peakResidentBytes <= rssGoal ? "met" : "MISSED",
              static_cast<double>(f.use.pageFaults) / mib);
  // Up to the last stage: it ends the run.
  for (int stage = 0; stage + 1 < kStages; ++stage)
    std::printf(" %6.0f", f.stageSeconds[stage] * 1e3);
  std::printf("\n");
}

// Runs one size in a child and waits for it; the child prints its row.
void RunChild(const std::string& dir, std::uint32_t mib) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    const std::string path = dir + "/image-" + std::to_string(mib) + ".bin";
    WriteImage(path, mib << 20);
    const Figures figures = FlashOnce(path, mib << 20);
    std::filesystem::remove(path);
    PrintRow(mib, figures);
    std::fflush(stdout);
    std::_Exit(figures.succeeded ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
}

}  // namespace
}  // namespace corvane::bench

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  std::vector<std::uint32_t> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(static_cast<std::uint32_t>(std::atoi(argv[i])));
  if (sizes.empty()) sizes = {1, 16, 64};
  const char* tmp = std::getenv("TMPDIR");
  const std::string dir = tmp != nullptr ? tmp : "/tmp";
  std::printf("whole flash on a virtual camera, virtual clock; MB = 10^6 bytes\n");
  std::printf("%10s %10s %8s %12s %11s %9s %14s   CPU ms from each stage to the next:\n", "image",
              "CPU s", "kernel", "MB/CPU s", "peak RSS", "RSS goal", "faults per MiB");
  std::printf("%82s", "");
  for (const char* stage : {"open", "read", "check", "camera", "down", "prog", "verify"}) {
    std::printf(" %6s", stage);
  }
  std::printf("\n");
  for (int run = 0; run < runs; ++run) {
    for (std::uint32_t mib : sizes) corvane::bench::RunChild(dir, mib);
  }
  std::printf("goals at 64 MiB: >= 300 MB per CPU second; peak RSS <= 3.2x the image + 32 MiB\n");
  return 0;
}
