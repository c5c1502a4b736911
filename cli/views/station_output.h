// SPDX-License-Identifier: Apache-2.0
#pragma once
// What flash --station shows of each camera's run, for its text lines and
// for its JSON Lines alike. Safe from every camera's thread.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/words/flash_words.h"
#include "flash/flash_outcome.h"
#include "flash/flash_progress.h"
#include "flash/flash_stage.h"
#include "fleet/silent_devices.h"

namespace corvane::cli {

// Where the station's JSON events go besides its JSON Lines: its page
// (--serve). Called from every camera's thread; it must not wait.
using StationEventFeed = std::function<void(const nlohmann::json&)>;

// How one camera's run at the station ended.
struct StationVerdict {
  enum class Kind { Verified, Current, Skipped, Stopped, Failed };
  Kind kind = Kind::Verified;
  FlashOutcome outcome;
  int exitCode = 0;  // what flash would end with on the camera alone
  // "verified", "failed, exit 76: MESSAGE", as the verdict line says it.
  std::string text;
  FailureWords words;  // of a failure: what failed, and what to do next
  int signal = 0;      // of a stop
  std::string stateLeft;
};

class StationOutput {
 public:
  virtual ~StationOutput() = default;
  // The image is checked: the station flashes the cameras of `family`.
  virtual void ShowStarted(std::int32_t family) = 0;
  // The camera's run begins; it is named with `portPath` too (unless it is
  // empty) up to its verdict, which the camera may have left by then.
  virtual void Add(std::uint32_t deviceNumber, const std::string& portPath) = 0;
  virtual void ShowStage(std::uint32_t deviceNumber, FlashStage stage) = 0;
  // 0 ends the bar, as on the single camera's display.
  virtual void ShowPercent(std::uint32_t deviceNumber, FlashProgress progress) = 0;
  // The camera's run is over.
  virtual void ShowVerdict(std::uint32_t deviceNumber, const StationVerdict& verdict) = 0;
  // A device with the camera's USB ids arrived and did not answer: it is
  // not flashed, and ends as a camera that did not answer (exit 76).
  virtual void ShowSilent(const fleet::SilentDevice& device) = 0;
  // No camera is being flashed any more; `signal` ends the station.
  virtual void ShowStopped(int /*signal*/) {}
};

}  // namespace corvane::cli
