// SPDX-License-Identifier: Apache-2.0
#include "web/station_board.h"

#include <cstdio>
#include <ctime>

namespace corvane::web {
namespace {

using nlohmann::json;

std::string UtcText(Clock::time_point when) {
  const std::time_t seconds = Clock::to_time_t(when);
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &seconds);
#else
  gmtime_r(&seconds, &utc);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string KeyOf(const json& event) {
  const std::string port = event.value("portPath", "");
  if (!port.empty()) return port;
  return "camera " + std::to_string(event.value("deviceNumber", 0u));
}

// The verdict as the tile and the table show it.
json VerdictOf(const json& event, const std::string& outcome, Clock::time_point now) {
  json verdict = {{"outcome", outcome},
                  {"message", event.value("message", event.value("problem", ""))},
                  {"exitCode", event.value("exitCode", 0)},
                  {"time", UtcText(now)}};
  if (event.contains("hint")) verdict["hint"] = event["hint"];
  if (event.contains("cause"))
    verdict["message"] = event.value("problem", "") + ": " + event.value("cause", "");
  return verdict;
}

}  // namespace

StationBoard::StationBoard(PageImage image, std::vector<std::string> ports,
                           Clock::time_point started)
    : image_(std::move(image)), started_(started), order_(std::move(ports)) {
  for (const std::string& port : order_) slots_[port];
}

StationBoard::Slot& StationBoard::SlotOf(const json& event) {
  const std::string key = KeyOf(event);
  const auto [slot, added] = slots_.try_emplace(key);
  if (added) order_.push_back(key);
  return slot->second;
}

void StationBoard::Apply(const json& event, Clock::time_point now) {
  const std::string kind = event.value("event", "");
  if (kind == "started") family_ = event.value("family", json(nullptr));
  if (kind == "stopped") state_ = "stopped";
  // flash --all ends with its summary, or with the image's result when the
  // image failed its checks.
  if (kind == "summary" || (kind == "result" && !event.contains("deviceNumber"))) {
    state_ = "finished";
  }
  if (kind == "silent-device") return EndRun(SlotOf(event), event, now);
  if (!event.contains("deviceNumber")) return;  // the image's own stages, a summary
  Slot& slot = SlotOf(event);
  if (kind == "camera" || !slot.verdict.is_null() || slot.camera.is_null()) BeginRun(slot, event);
  if (kind == "camera") slot.camera["cameraInfo"] = event.value("cameraInfo", "");
  if (kind == "stage") slot.stage = event.value("stage", "");
  if (kind == "progress") slot.percent = event.value("percent", 0);
  if (kind == "result") EndRun(slot, event, now);
}

void StationBoard::BeginRun(Slot& slot, const json& event) {
  slot = Slot{};
  slot.camera = {{"deviceNumber", event.value("deviceNumber", 0u)}, {"cameraInfo", ""}};
  slot.stage = "contacting";
}

void StationBoard::EndRun(Slot& slot, const json& event, Clock::time_point now) {
  const std::string outcome = event.value("outcome", "failed");
  slot.verdict = VerdictOf(event, outcome, now);
  if (event.contains("deviceNumber") && slot.camera.is_null()) BeginRun(slot, event);
  slot.stage = outcome;
  Count(event, outcome);
  json row = slot.verdict;
  row["portPath"] = event.value("portPath", "");
  row["deviceNumber"] = event.value("deviceNumber", json(nullptr));
  row["cameraInfo"] = slot.camera.is_null() ? "" : slot.camera.value("cameraInfo", "");
  recent_.push_front(std::move(row));
  if (recent_.size() > kRecentVerdicts) recent_.pop_back();
}

void StationBoard::Count(const json& event, const std::string& outcome) {
  ++counts_[outcome];
  if (!event.contains("deviceNumber") || (outcome != "verified" && outcome != "failed")) return;
  // Told apart by deviceNumber: a camera plugged in again keeps its number.
  firstRunPassed_.try_emplace(event["deviceNumber"].get<std::uint32_t>(), outcome == "verified");
}

json StationBoard::Counts(Clock::time_point now) const {
  const auto count = [this](const char* outcome) {
    const auto found = counts_.find(outcome);
    return found == counts_.end() ? 0 : found->second;
  };
  const std::chrono::duration<double> running = now - started_;
  const double hours = running.count() / 3600.0;
  // A rate taken over less than a minute says nothing yet.
  const bool rateKnown = running >= std::chrono::minutes(1);
  const int flashed = count("verified") + count("failed");
  int firstPassed = 0;
  for (const auto& [number, passed] : firstRunPassed_) firstPassed += passed ? 1 : 0;
  return {
      {"verified", count("verified")},
      {"failed", count("failed")},
      {"skipped", count("skipped")},
      {"stopped", count("stopped")},
      {"camerasPerHour", rateKnown ? json(static_cast<int>(flashed / hours + 0.5)) : json(nullptr)},
      {"firstPassYield",
       firstRunPassed_.empty()
           ? json(nullptr)
           : json(static_cast<double>(firstPassed) / static_cast<double>(firstRunPassed_.size()))}};
}

json StationBoard::Snapshot(Clock::time_point now) const {
  json slots = json::array();
  for (const std::string& key : order_) {
    const Slot& slot = slots_.at(key);
    slots.push_back({{"portPath", key},
                     {"camera", slot.camera},
                     {"stage", slot.stage},
                     {"percent", slot.percent},
                     {"verdict", slot.verdict}});
  }
  return {{"image",
           {{"fileName", image_.fileName},
            {"family", family_},
            {"length", image_.length},
            {"sha256", image_.sha256.substr(0, 12)}}},
          {"state", state_},
          {"startedAt", UtcText(started_)},
          {"counts", Counts(now)},
          {"slots", std::move(slots)},
          {"verdicts", json(recent_)}};
}

}  // namespace corvane::web
