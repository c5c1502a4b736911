// SPDX-License-Identifier: Apache-2.0
#pragma once
// One camera run as the history keeps it. Times are UTC milliseconds since
// the epoch: they sort and subtract as numbers; the outputs show them as
// ISO 8601 text.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace corvane::history {

// How a run ended. "current": the camera already held the image.
inline constexpr const char* kOutcomes[] = {"verified", "failed", "skipped", "stopped", "current"};
bool IsOutcome(const std::string& word);

// The file name of an image's path as a row keeps it: its folders (either
// separator) left out, so that the same image matches from any folder.
std::string ImageFileName(const std::string& path);

struct RunRow {
  std::int64_t startMs = 0;
  std::int64_t endMs = 0;
  std::string station;  // the station's name; empty when not known
  std::string command;  // flash, verify or read
  std::string portPath;
  std::optional<std::uint32_t> deviceNumber;  // none: a device that never answered
  std::string usbId;                          // only for a device that never answered
  std::string cameraInfo;
  std::string imageFile;  // the image's file name, without its folders
  std::uint64_t imageLength = 0;
  std::string imageSha256;  // lower-case hex; empty when the bytes are not known
  std::string outcome;      // one of kOutcomes
  std::string failure;      // the log's failure word, "none" when it verified
  int exitCode = 0;
  std::string message;
  std::map<std::string, double> phasesMs;  // each stage entered, in milliseconds

  bool operator==(const RunRow&) const = default;
};

}  // namespace corvane::history
