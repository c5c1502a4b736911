// SPDX-License-Identifier: Apache-2.0
#pragma once
// --log FILE: one JSON line per camera run, appended, so that a station's
// work can be traced. Each line is written whole with one write and flushed
// before the next camera's, so a run cut short between cameras leaves only
// whole lines. Lines are not synced to the disk one by one: a power cut may
// lose the last ones, never leave half of one.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "flash/flash_outcome.h"
#include "flash/flash_view.h"
#include "fleet/image_facts.h"
#include "fleet/run_record.h"
#include "fleet/silent_devices.h"

namespace corvane::cli {

class KeptRuns;

class RunLog {
 public:
  // Opens FILE for appending, creating it; throws Failure (kExitCantCreate)
  // when it cannot, and for anything other than a regular file or a new name
  // (see OutputTarget).
  explicit RunLog(const std::string& path);
  ~RunLog();
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  // Appends the record as one line; safe from several threads at once. A
  // line that cannot be written is remembered for Finish.
  void Write(const nlohmann::json& record);
  // Call after the command's verdict: when a line could not be written, says
  // so on stderr and turns a success into kExitOutputLost.
  int Finish(int code) const;

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  mutable std::mutex mutex_;
  std::string error_;
};

// The record's line as `command` logs it, with its own phases (name:
// milliseconds); without a message, the window's text for the ending.
nlohmann::json RunLine(const fleet::RunRecord& record, const std::string& command, int exitCode,
                       std::string message, nlohmann::json phases);
// The record's stages as the line's phases.
nlohmann::json StagePhases(const std::vector<fleet::StageTime>& stages);

// A device with the camera's USB ids that did not answer, so was not
// flashed: a line of its own, named by its port path and USB ids, with no
// deviceNumber (it never got one); does nothing when no run is kept.
void LogSilentDevice(KeptRuns* kept, const std::string& command, const fleet::SilentDevice& device,
                     const fleet::ImageFacts& image);

// One camera's run as the log records it; does nothing when no run is kept.
// Asks the camera for its info when made, before the run talks to it.
class LoggedRun {
 public:
  LoggedRun(KeptRuns* kept, std::string command, std::uint32_t deviceNumber,
            fleet::ImageFacts image);
  LoggedRun(const LoggedRun&) = delete;
  LoggedRun& operator=(const LoggedRun&) = delete;

  // `inner`, with each stage timed.
  FlashView& View(FlashView& inner);
  // A phase begins; the one before it ends.
  void Entered(const std::string& phase);
  void SetImage(fleet::ImageFacts image) { record_.image = std::move(image); }
  // Writes the run's line; without a message, the window's text for the
  // ending is taken.
  void End(const FlashOutcome& outcome, int exitCode, std::string message = {});

 private:
  class TimedView;
  using Clock = std::chrono::steady_clock;

  KeptRuns* kept_;
  std::string command_;
  fleet::RunRecord record_;
  std::vector<std::pair<std::string, Clock::time_point>> phases_;
  std::unique_ptr<FlashView> timedView_;
};

}  // namespace corvane::cli
