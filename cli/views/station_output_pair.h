// SPDX-License-Identifier: Apache-2.0
#pragma once
// The station shown twice: its text lines, and its JSON events for the page.
#include "cli/views/station_output.h"

namespace corvane::cli {

// Passes each station event to two outputs, the first before the second, on the calling thread. It
// holds no lock of its own, so both outputs must cope with calls from several camera threads, and
// events of different cameras may reach the two in a different order.
class StationOutputPair : public StationOutput {
 public:
  StationOutputPair(StationOutput& first, StationOutput& second) : first_(first), second_(second) {}

  void ShowStarted(std::int32_t family) override {
    first_.ShowStarted(family);
    second_.ShowStarted(family);
  }
  void Add(std::uint32_t deviceNumber, const std::string& portPath) override {
    first_.Add(deviceNumber, portPath);
    second_.Add(deviceNumber, portPath);
  }
  void ShowStage(std::uint32_t deviceNumber, FlashStage stage) override {
    first_.ShowStage(deviceNumber, stage);
    second_.ShowStage(deviceNumber, stage);
  }
  void ShowPercent(std::uint32_t deviceNumber, FlashProgress progress) override {
    first_.ShowPercent(deviceNumber, progress);
    second_.ShowPercent(deviceNumber, progress);
  }
  void ShowVerdict(std::uint32_t deviceNumber, const StationVerdict& verdict) override {
    first_.ShowVerdict(deviceNumber, verdict);
    second_.ShowVerdict(deviceNumber, verdict);
  }
  void ShowSilent(const fleet::SilentDevice& device) override {
    first_.ShowSilent(device);
    second_.ShowSilent(device);
  }
  // Forwarded like the rest: the base class has an empty default, so without this override neither
  // output would hear of the stop.
  void ShowStopped(int signal) override {
    first_.ShowStopped(signal);
    second_.ShowStopped(signal);
  }

 private:
  // Not owned: both outputs must outlive the pair.
  StationOutput& first_;
  StationOutput& second_;
};

}  // namespace corvane::cli
