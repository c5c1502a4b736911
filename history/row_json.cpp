// SPDX-License-Identifier: Apache-2.0
#include "history/row_json.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "history/utc_time.h"

namespace corvane::history {
namespace {

using nlohmann::json;

// Turns runs into JSON and log lines into runs. For a log line, the small readers fetch each value
// through Field and check its type, and whatever is missing or wrong throws, so a bad line yields
// no row. RowJson is not the mirror image: it also writes the end time, the station and the image
// file, which RowOfLogLine does not read. The reference Field returns points into the line and is
// good only as long as that lives.
const json& Field(const json& line, const char* name) {
  const auto found = line.find(name);
  if (found == line.end()) throw std::invalid_argument(std::string("no \"") + name + "\"");
  return *found;
}

[[noreturn]] void Wrong(const char* name, const char* kind) {
  throw std::invalid_argument(std::string("\"") + name + "\" is not " + kind);
}

std::string Text(const json& line, const char* name) {
  const json& field = Field(line, name);
  if (!field.is_string()) Wrong(name, "a string");
  return field.get<std::string>();
}

std::int64_t Integer(const json& line, const char* name) {
  const json& field = Field(line, name);
  if (!field.is_number_integer()) Wrong(name, "a whole number");
  return field.get<std::int64_t>();
}

std::uint64_t Count(const json& line, const char* name) {
  const json& field = Field(line, name);
  // The parser stores a whole number without a minus sign as unsigned, so 7 passes while -7 and
  // 7.0 are refused.
  if (!field.is_number_unsigned()) Wrong(name, "a whole number from 0 on");
  return field.get<std::uint64_t>();
}

std::string OutcomeOf(const json& line) {
  const std::string word = Text(line, "outcome");
  // Mapped before IsOutcome is asked, so the log's word is taken whether or not the history knows
  // it.
  if (word == "succeeded") return "verified";
  if (!IsOutcome(word)) throw std::invalid_argument("unknown outcome \"" + word + "\"");
  return word;
}

std::map<std::string, double> PhasesOf(const json& line) {
  std::map<std::string, double> phases;
  const json& field = Field(line, "phasesMs");
  if (!field.is_object()) Wrong("phasesMs", "an object");
  for (const auto& [phase, ms] : field.items()) {
    if (!ms.is_number()) throw std::invalid_argument("phase \"" + phase + "\" is not a number");
    phases[phase] = ms.get<double>();
  }
  return phases;
}

std::int64_t StartOf(const json& line) {
  const std::string text = Text(line, "time");
  const std::optional<std::int64_t> ms = ParseUtc(text);
  if (!ms) throw std::invalid_argument("\"time\" " + text + " is no UTC time");
  return *ms;
}

}  // namespace

json RowJson(const RunRow& row) {
  // Started as an object, so that a run without phases gives {} and not null.
  json phases = json::object();
  for (const auto& [phase, ms] : row.phasesMs) phases[phase] = ms;
  json line = {{"time", UtcText(row.startMs)},   {"endTime", UtcText(row.endMs)},
               {"station", row.station},         {"command", row.command},
               {"portPath", row.portPath},       {"cameraInfo", row.cameraInfo},
               {"imageFile", row.imageFile},     {"imageLength", row.imageLength},
               {"imageSha256", row.imageSha256}, {"outcome", row.outcome},
               {"failure", row.failure},         {"exitCode", row.exitCode},
               {"message", row.message},         {"phasesMs", phases}};
  if (row.deviceNumber) line["deviceNumber"] = *row.deviceNumber;
  if (!row.usbId.empty()) line["usbId"] = row.usbId;
  return line;
}

RunRow RowOfLogLine(const json& line) {
  if (!line.is_object()) throw std::invalid_argument("not a JSON object");
  RunRow row;
  row.startMs = StartOf(line);
  row.command = Text(line, "command");
  row.portPath = Text(line, "portPath");
  // The key may be absent, but when present it must hold a number that fits: 4294967295 is taken,
  // 4294967296 is refused before the cast could wrap it to 0.
  if (line.contains("deviceNumber")) {
    const std::uint64_t number = Count(line, "deviceNumber");
    if (number > UINT32_MAX) Wrong("deviceNumber", "a deviceNumber");
    row.deviceNumber = std::uint32_t(number);
  }
  if (line.contains("usbId")) row.usbId = Text(line, "usbId");
  row.cameraInfo = Text(line, "cameraInfo");
  row.imageLength = Count(line, "imageLength");
  row.imageSha256 = Text(line, "imageSha256");
  row.outcome = OutcomeOf(line);
  row.failure = Text(line, "failure");
  row.exitCode = int(Integer(line, "exitCode"));
  row.message = Text(line, "message");
  row.phasesMs = PhasesOf(line);
  double spent = 0;
  for (const auto& [phase, ms] : row.phasesMs) spent += ms;
  // The sum is rounded once, not phase by phase: from a start of 1000, phases of 250.4 and 100.4
  // add up to 350.8 and the end is 1351, where rounding each would give 1350.
  row.endMs = row.startMs + std::llround(spent);
  return row;
}

}  // namespace corvane::history
