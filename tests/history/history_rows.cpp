// SPDX-License-Identifier: Apache-2.0
#include "history_rows.h"

#include <atomic>
#include <chrono>

namespace corvane::history::test {

// Gives each test a folder of its own under the system's temporary directory, removed with the
// object, and builds complete rows from the few values a test cares about.
HistoryDir::HistoryDir() {
  static std::atomic<int> made{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // The counter keeps folders of one process apart even when the clock reads the same twice.
  root_ = std::filesystem::temp_directory_path() /
          ("corvane-history-" + std::to_string(stamp) + "-" + std::to_string(made++));
  std::filesystem::create_directories(root_);
}

HistoryDir::~HistoryDir() {
  // With an error code remove_all reports a failure here and does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

RunRow SampleRun(std::int64_t startMs, std::optional<std::uint32_t> deviceNumber,
                 const std::string& portPath, const std::string& outcome,
                 const std::string& failure) {
  RunRow row;
  row.startMs = startMs;
  row.endMs = startMs + kMinuteMs;
  row.station = "bench-2";
  row.command = "flash";
  row.portPath = portPath;
  row.deviceNumber = deviceNumber;
  // Without a deviceNumber the row names the device by its USB id.
  if (!deviceNumber) row.usbId = "1209:0001";
  row.cameraInfo = deviceNumber ? "IR-CAM QMA1024 V3.02" : "";
  row.imageFile = "fw-a.bin";
  row.imageLength = 5077;
  row.imageSha256 = "aaaa1111" + std::string(56, '0');
  row.outcome = outcome;
  row.failure = failure;
  row.exitCode = outcome == "verified" || outcome == "current" ? 0 : 74;
  row.message = "Flash update " + outcome;
  row.phasesMs = {{"contacting", 0.25}, {"programming", 4001.5}};
  return row;
}

}  // namespace corvane::history::test
