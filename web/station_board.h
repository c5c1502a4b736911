// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the station's page shows, kept from the station's events: a tile
// per slot (port path), the counts since the station started and the last
// verdicts. /status.json is its snapshot; a page that (re)connects starts
// from it and follows the events. Not locked: its owner serialises calls.
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace corvane::web {

using Clock = std::chrono::system_clock;

// The image the station flashes, as the page names it.
struct PageImage {
  std::string fileName;
  std::uint64_t length = 0;
  std::string sha256;  // hex; empty when unknown
};

class StationBoard {
 public:
  // `ports`: the slots given, in their order, shown also while empty.
  StationBoard(PageImage image, std::vector<std::string> ports, Clock::time_point started);

  void Apply(const nlohmann::json& event, Clock::time_point now);
  nlohmann::json Snapshot(Clock::time_point now) const;
  // Stopped by a signal, or flash --all done: no run is to come.
  bool Ended() const { return std::string(state_) != "running"; }

  static constexpr std::size_t kRecentVerdicts = 50;

 private:
  struct Slot {
    nlohmann::json camera = nullptr;  // deviceNumber and cameraInfo of the last run
    std::string stage;
    int percent = 0;
    nlohmann::json verdict = nullptr;  // of the last run, once it ended
  };

  Slot& SlotOf(const nlohmann::json& event);
  void BeginRun(Slot& slot, const nlohmann::json& event);
  void EndRun(Slot& slot, const nlohmann::json& event, Clock::time_point now);
  void Count(const nlohmann::json& event, const std::string& outcome);
  nlohmann::json Counts(Clock::time_point now) const;

  PageImage image_;
  Clock::time_point started_;
  nlohmann::json family_ = nullptr;
  const char* state_ = "running";   // "stopped" by a signal; "finished" once flash --all is done
  std::vector<std::string> order_;  // slot keys, as first seen (or given)
  std::map<std::string, Slot> slots_;
  std::map<std::string, int> counts_;             // by outcome
  std::map<std::uint32_t, bool> firstRunPassed_;  // by deviceNumber
  std::deque<nlohmann::json> recent_;             // newest first
};

}  // namespace corvane::web
