// SPDX-License-Identifier: Apache-2.0
#pragma once
// The output of flash --station --json: each camera's events as JSON Lines
// on stdout, tagged with its deviceNumber and port path, and a result line
// per camera run, as flash --all --json gives them. Each line is printed
// whole under one lock, so the lines of cameras flashed at the same time
// never mix.
#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/views/station_output.h"

namespace corvane::cli {

class StationJsonLines : public StationOutput {
 public:
  void ShowStarted(std::int32_t family) override;
  // Each event also to `feed`, when there is one; printed only when `print`.
  explicit StationJsonLines(StationEventFeed feed = {}, bool print = true)
      : feed_(std::move(feed)), print_(print) {}
  void Add(std::uint32_t deviceNumber, const std::string& portPath) override;
  void ShowStage(std::uint32_t deviceNumber, FlashStage stage) override;
  void ShowPercent(std::uint32_t deviceNumber, FlashProgress progress) override;
  void ShowVerdict(std::uint32_t deviceNumber, const StationVerdict& verdict) override;
  void ShowSilent(const fleet::SilentDevice& device) override;
  void ShowStopped(int signal) override;

 private:
  // Tags the event with the camera; the lock is held.
  void PrintLocked(std::uint32_t deviceNumber, nlohmann::json event);

  // The event out, as a line and to the feed; the lock is held.
  void EmitLocked(const nlohmann::json& event);

  StationEventFeed feed_;
  bool print_;
  std::mutex mutex_;
  std::map<std::uint32_t, std::string> portPaths_;  // of the cameras being flashed
};

// The station's first line: the family of the cameras it flashes.
nlohmann::json StationStartedEvent(std::int32_t family);
// Its last line: the signal that ended it, and its exit code.
nlohmann::json StationStoppedEvent(int signal);

}  // namespace corvane::cli
