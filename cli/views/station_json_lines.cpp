// SPDX-License-Identifier: Apache-2.0
#include "cli/views/station_json_lines.h"

#include "cli/commands/flash_interruption.h"
#include "cli/views/flash_json.h"
#include "cli/views/json_lines_view.h"
#include "cli/words/silent_device_words.h"

namespace corvane::cli {
namespace {

// Turns the events of several cameras into JSON that is printed, fed to a callback, or both. What
// is shown goes out through EmitLocked under mutex_; a single camera's events first pass
// PrintLocked, which tags them with the path kept in portPaths_. Add fills that map and
// ShowVerdict removes the entry, so Add has to come before a camera's first event for the path to
// appear in it. The feed is called with the lock held, so it must not call back into this object.
std::string OutcomeName(StationVerdict::Kind kind) {
  switch (kind) {
    case StationVerdict::Kind::Verified:
      return "verified";
    case StationVerdict::Kind::Current:
      return "current";
    case StationVerdict::Kind::Skipped:
      return "skipped";
    case StationVerdict::Kind::Stopped:
      return "stopped";
    // Shares the return below with values outside the enum, so that an unknown kind reads as a
    // failure, not a success.
    case StationVerdict::Kind::Failed:
      break;
  }
  return "failed";
}

nlohmann::json ResultOf(const StationVerdict& verdict) {
  // A failure's words without the text line's "failed, exit N: ".
  const std::string& message =
      verdict.kind == StationVerdict::Kind::Failed ? verdict.words.line : verdict.text;
  nlohmann::json result = ResultLine(OutcomeName(verdict.kind), verdict.outcome, verdict.exitCode,
                                     message, verdict.words.hint);
  // Zero means that no signal stopped the run; both keys are then left out.
  if (verdict.signal) {
    result["signal"] = SignalName(verdict.signal);
    result["stateLeft"] = verdict.stateLeft;
  }
  return result;
}

}  // namespace

void StationJsonLines::ShowStarted(std::int32_t family) {
  std::lock_guard lock(mutex_);
  EmitLocked(StationStartedEvent(family));
}

void StationJsonLines::ShowStopped(int signal) {
  std::lock_guard lock(mutex_);
  EmitLocked(StationStoppedEvent(signal));
}

void StationJsonLines::Add(std::uint32_t deviceNumber, const std::string& portPath) {
  std::lock_guard lock(mutex_);
  portPaths_[deviceNumber] = portPath;
}

void StationJsonLines::ShowStage(std::uint32_t deviceNumber, FlashStage stage) {
  std::lock_guard lock(mutex_);
  PrintLocked(deviceNumber, StageEvent(stage));
}

void StationJsonLines::ShowPercent(std::uint32_t deviceNumber, FlashProgress progress) {
  if (progress.percent <= 0) return;
  std::lock_guard lock(mutex_);
  // Only the programming has a percentage of its own camera: the download's
  // and the read-back's bytes are counted over the whole bus.
  PrintLocked(deviceNumber, ProgrammingEvent(progress));
}

void StationJsonLines::ShowVerdict(std::uint32_t deviceNumber, const StationVerdict& verdict) {
  std::lock_guard lock(mutex_);
  PrintLocked(deviceNumber, ResultOf(verdict));
  // Erased only after the result line has been tagged with it. A later event for this number
  // carries no port path until Add is called again.
  portPaths_.erase(deviceNumber);
}

void StationJsonLines::ShowSilent(const fleet::SilentDevice& device) {
  std::lock_guard lock(mutex_);
  EmitLocked(SilentDeviceEvent(device));
}

void StationJsonLines::PrintLocked(std::uint32_t deviceNumber, nlohmann::json event) {
  const auto known = portPaths_.find(deviceNumber);
  // A number that is not in the map gets an empty path, which TagCamera leaves out of the event.
  TagCamera(event, deviceNumber, known != portPaths_.end() ? known->second : std::string());
  EmitLocked(event);
}

void StationJsonLines::EmitLocked(const nlohmann::json& event) {
  if (print_) PrintJsonLine(event);
  if (feed_) feed_(event);
}

nlohmann::json StationStartedEvent(std::int32_t family) {
  return {{"event", "started"}, {"family", family}};
}

nlohmann::json StationStoppedEvent(int signal) {
  return {{"event", "stopped"},
          {"signal", SignalName(signal)},
          {"exitCode", InterruptedExitCode(signal)}};
}

}  // namespace corvane::cli
