// SPDX-License-Identifier: Apache-2.0
// --log lines read as history rows.
#include <gtest/gtest.h>

#include <fstream>

#include "history/history_error.h"
#include "history/log_import.h"
#include "history/row_json.h"
#include "history_rows.h"

namespace corvane::history::test {
namespace {

using nlohmann::json;

// Turns log lines into rows and back, and reads whole log files, from one good line that the tests
// use as it is or copy and spoil in a single field. A single line's fault is an
// std::invalid_argument that names the field; reading a file turns a fault into a HistoryError
// with path and line number. The expected times and sums are worked out from this line, so
// changing it changes them too.
const json kLine = json::parse(
    R"({"cameraInfo": "IR-CAM QMA1024 V3.02", "command": "flash", "deviceNumber": 4,
        "exitCode": 0, "failure": "none", "imageLength": 5077, "imageSha256": "679ab9",
        "message": "Flash update succeeded", "outcome": "succeeded",
        "phasesMs": {"contacting": 0.25, "programming": 4001.5}, "portPath": "2-3.1",
        "time": "2026-12-18T08:00:00.100Z"})");

TEST(LogLine, ALineIsARunAndBackUnderTheSameNames) {
  const RunRow row = RowOfLogLine(kLine);
  EXPECT_EQ(row.startMs, kMorningMs + 100);
  // The line has no end time, so it comes from the phases: 0.25 + 4001.5 = 4001.75 ms, rounded to
  // 4002.
  EXPECT_EQ(row.endMs, kMorningMs + 100 + 4002);
  EXPECT_EQ(row.outcome, "verified");
  EXPECT_EQ(row.deviceNumber, 4u);
  EXPECT_EQ(row.phasesMs.at("programming"), 4001.5);
  json back = RowJson(row);
  for (const auto& [name, value] : kLine.items()) {
    // The outcome is the one value that does not come back as it was: the log's "succeeded" is the
    // history's "verified".
    if (name != "outcome") {
      EXPECT_EQ(back.at(name), value) << name;
    }
  }
  EXPECT_EQ(back.at("time"), "2026-12-18T08:00:00.100Z");

  json silent = kLine;
  silent.erase("deviceNumber");
  silent["usbId"] = "1209:0001";
  const RunRow device = RowOfLogLine(silent);
  EXPECT_FALSE(device.deviceNumber);
  // The field is left out altogether, not written as null.
  EXPECT_FALSE(RowJson(device).contains("deviceNumber"));
  EXPECT_EQ(RowJson(device).at("usbId"), "1209:0001");
}

TEST(LogLine, AFaultyLineSaysWhatIsWrong) {
  const struct {
    const char* field;
    json value;  // null: the field is left out
    const char* words;
  } cases[] = {
      {"time", nullptr, "no \"time\""},
      {"time", "yesterday", "\"time\" yesterday is no UTC time"},
      {"outcome", "exploded", "unknown outcome \"exploded\""},
      {"exitCode", "0", "\"exitCode\" is not a whole number"},
      {"deviceNumber", -4, "\"deviceNumber\" is not a whole number from 0 on"},
      {"phasesMs", json::array(), "\"phasesMs\" is not an object"},
      {"phasesMs", {{"programming", "long"}}, "phase \"programming\" is not a number"},
      {"portPath", 7, "\"portPath\" is not a string"},
  };
  for (const auto& [field, value, words] : cases) {
    json line = kLine;
    // The casts to void give both branches one type, as erase and the assignment return different
    // ones.
    value.is_null() ? void(line.erase(field)) : void(line[field] = value);
    try {
      RowOfLogLine(line);
      ADD_FAILURE() << line.dump() << " was taken";
    } catch (const std::invalid_argument& error) {
      // Compares the whole text, so the wording of these messages is fixed here.
      EXPECT_EQ(std::string(error.what()), words);
    }
  }
}

TEST(LogLine, AFileIsReadWholeOrRefusedAtItsFirstFaultyLine) {
  HistoryDir dir;
  const std::string path = dir.Path("run.jsonl");
  std::ofstream(path) << kLine.dump() << "\n\n" << kLine.dump() << "\n";
  // The empty line between the two runs is skipped.
  EXPECT_EQ(ReadLogFile(path).size(), 2u);

  std::ofstream(path, std::ios::app) << "{\"time\": \"2026-12-18T08:00:00Z\"\n" << kLine.dump();
  try {
    ReadLogFile(path);
    FAIL() << "a cut line was taken";
  } catch (const HistoryError& error) {
    EXPECT_EQ(error.kind(), HistoryError::Kind::BadLine);
    EXPECT_EQ(std::string(error.what()), path + ":4: not JSON");
  }
}

}  // namespace
}  // namespace corvane::history::test
