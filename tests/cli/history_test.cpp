// SPDX-License-Identifier: Apache-2.0
// corvane-cli history: a --log file imported, then queried as a table, JSON
// Lines, CSV and a summary.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_run.h"
#include "scratch_dir.h"

namespace corvane::cli::test {
namespace {

using nlohmann::json;

// CSV lines end in CR LF; on Windows the test's pipe reads CR LF back as LF.
#ifdef _WIN32
constexpr const char* kCrLf = "\n";
#else
constexpr const char* kCrLf = "\r\n";
#endif

// Builds one line of a flash log. Any outcome but "succeeded" gets exit code 74. The message holds
// a comma and double quotes on purpose of the CSV test, which needs a field that has to be quoted,
// and the two phases add up to 4000.5 ms, from which the tests expect the end time.
json LogLine(const std::string& time, int deviceNumber, const std::string& port,
             const std::string& outcome, const std::string& failure) {
  return {{"time", time},
          {"command", "flash"},
          {"deviceNumber", deviceNumber},
          {"portPath", port},
          {"cameraInfo", "IR-CAM QMA1024 V3.02"},
          {"imageLength", 5077},
          {"imageSha256", "679ab9b6d7b2d4294642e6d3f861d32c4d97ce23e8b21b2f9c4545754644b767"},
          {"outcome", outcome},
          {"failure", failure},
          {"exitCode", outcome == "succeeded" ? 0 : 74},
          {"message", "flash " + outcome + ", \"as logged\""},
          {"phasesMs", {{"contacting", 0.5}, {"programming", 4000.0}}}};
}

// The tests count on this order and overlap: times ascend, cameras 4 and 6 share port 2-3.1, and
// camera 5 fails before it succeeds on 2-3.2. A changed or added line alters the filter results,
// the summary figures and the "imported 4 runs" text in SetUp.
const std::vector<json> kLog = {
    LogLine("2026-12-18T08:00:00.000Z", 4, "2-3.1", "succeeded", "none"),
    LogLine("2026-12-18T08:10:00.000Z", 5, "2-3.2", "failed", "verification-failed"),
    LogLine("2026-12-18T09:00:00.000Z", 5, "2-3.2", "succeeded", "none"),
    LogLine("2026-12-19T08:00:00.000Z", 6, "2-3.1", "stopped", "stopped"),
};

// Empty output gives an empty vector. A line that is not JSON, a blank one included, makes
// json::parse throw, which gtest reports as a failure of the running test.
std::vector<json> JsonLines(const std::string& out) {
  std::vector<json> lines;
  std::istringstream stream(out);
  for (std::string line; std::getline(stream, line);) lines.push_back(json::parse(line));
  return lines;
}

class History : public testing::Test {
 protected:
  void SetUp() override {
    // Binary mode keeps "\n" as one byte on Windows as well, so the log has the same bytes on
    // every platform.
    std::ofstream log(log_, std::ios::binary);
    for (const json& line : kLog) log << line.dump() << "\n";
    // The stream buffers what it is given; without closing it here the child process could read a
    // log that is still short of lines.
    log.close();
    const CliRun imported = RunCli({"history", db_, "--import", log_});
    // A fatal failure in SetUp keeps the test body from running, so no test queries a database
    // that was not filled.
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    ASSERT_EQ(imported.out, "imported 4 runs from " + log_ + " into " + db_ + "\n");
  }
  // Takes the options by value because it puts the subcommand, the database and --json in front of
  // them. The exit code is checked with EXPECT, since ASSERT returns without a value and does not
  // compile in a function that returns one.
  std::vector<json> Query(std::vector<std::string> options) {
    options.insert(options.begin(), {"history", db_, "--json"});
    const CliRun run = RunCli(options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return JsonLines(run.out);
  }

  // Must stay the first member: members are initialised in the order of declaration, and both
  // paths below are made by calling dir_.Path.
  ScratchDir dir_;
  std::string log_ = dir_.Path("station.jsonl");
  std::string db_ = dir_.Path("station.db");
};

TEST_F(History, ImportedRunsComeBackUnderTheLogsNames) {
  const std::vector<json> runs = Query({});
  // Fatal, because the loop indexes kLog by the position in runs; more runs than log lines would
  // read past its end.
  ASSERT_EQ(runs.size(), kLog.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    for (const auto& [name, value] : kLog[i].items()) {
      // The outcome is the one field that does not come back as logged: "succeeded" in the log is
      // "verified" in the history, which is checked on its own after the loop.
      if (name != "outcome") {
        EXPECT_EQ(runs[i].at(name), value) << name;
      }
    }
  }
  EXPECT_EQ(runs[0]["outcome"], "verified");
  // The log has no end time. It is the start plus the phases: 0.5 + 4000.0 = 4000.5 ms after
  // 08:00:00.000, given in whole milliseconds as 08:00:04.001.
  EXPECT_EQ(runs[0]["endTime"], "2026-12-18T08:00:04.001Z");
}

TEST_F(History, FiltersTakeTheirRuns) {
  // The cases also fix the edges. --image takes the start of the hash in either letter case.
  // --since includes a run that starts at that very time, while --until 2026-12-19 leaves out the
  // run at 08:00 that day. --last 2 gives the two newest runs, older one first, and two filters
  // together must both hold. A filter that matches nothing still exits with 0, as Query checks.
  const struct {
    std::vector<std::string> options;
    std::vector<int> deviceNumbers;
  } cases[] = {
      {{"--camera", "5"}, {5, 5}},
      {{"--port", "2-3.1"}, {4, 6}},
      {{"--image", "679AB9"}, {4, 5, 5, 6}},
      {{"--image", "other.bin"}, {}},
      {{"--outcome", "failed"}, {5}},
      {{"--since", "2026-12-18T08:05", "--until", "2026-12-19"}, {5, 5}},
      {{"--since", "2026-12-19T08:00:00Z"}, {6}},
      {{"--last", "2"}, {5, 6}},
      {{"--port", "2-3.2", "--outcome", "verified"}, {5}},
  };
  for (const auto& [options, deviceNumbers] : cases) {
    SCOPED_TRACE(testing::PrintToString(options));
    std::vector<int> found;
    for (const json& run : Query(options)) found.push_back(run["deviceNumber"]);
    EXPECT_EQ(found, deviceNumbers);
  }
}

TEST_F(History, TableAndCsv) {
  const CliRun table = RunCli({"history", db_, "--camera", "5"});
  EXPECT_EQ(table.exitCode, 0) << table.err;
  // The table shortens what the log holds: times to whole seconds, the hash to its first 12
  // digits, and 4000.5 ms to 4.0 seconds.
  EXPECT_EQ(
      table.out,
      "TIME (UTC)           CAMERA  PORT   OUTCOME   FAILURE              IMAGE         "
      "SECONDS\n"
      "2026-12-18 08:10:00  5       2-3.2  failed    verification-failed  679ab9b6d7b2  4.0\n"
      "2026-12-18 09:00:00  5       2-3.2  verified  none                 679ab9b6d7b2  4.0\n");

  const CliRun csv = RunCli({"history", db_, "--csv", "--last", "1"});
  EXPECT_EQ(csv.exitCode, 0) << csv.err;
  const std::string header =
      "time,endTime,station,command,deviceNumber,usbId,portPath,cameraInfo,imageFile,imageLength,"
      "imageSha256,outcome,failure,exitCode,message,phasesMs";
  // Station, usbId and imageFile are not in the log, so their fields are empty. Message and
  // phasesMs contain commas and quotes, so they are quoted with inner quotes doubled: the
  // message's closing quote is followed by the field's own, which makes three in a row.
  const std::string run =
      "2026-12-19T08:00:00.000Z,2026-12-19T08:00:04.001Z,,flash,6,,2-3.1,IR-CAM QMA1024 V3.02,,"
      "5077,679ab9b6d7b2d4294642e6d3f861d32c4d97ce23e8b21b2f9c4545754644b767,stopped,stopped,74,"
      "\"flash stopped, \"\"as "
      "logged\"\"\",\"{\"\"contacting\"\":0.5,\"\"programming\"\":4000.0}\"";
  EXPECT_EQ(csv.out, header + kCrLf + run + kCrLf);
}

TEST_F(History, Summary) {
  const CliRun run = RunCli({"history", db_, "--summary", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json summary = json::parse(run.out);
  EXPECT_EQ(summary["runs"], 4);
  // Outcomes that did not occur are listed with 0, whereas the failure tables further down hold
  // just what occurred; the stopped run counts as an outcome but not as a failure.
  EXPECT_EQ(summary["outcomes"],
            json({{"verified", 2}, {"failed", 1}, {"skipped", 0}, {"stopped", 1}, {"current", 0}}));
  // Camera 4 verified first, 5 failed first, 6 stopped.
  EXPECT_EQ(summary["attemptedCameras"], 3);
  EXPECT_EQ(summary["firstPassCameras"], 1);
  EXPECT_DOUBLE_EQ(summary["firstPassYield"].get<double>(), 1.0 / 3.0);
  EXPECT_EQ(summary["failuresByKind"], json({{"verification-failed", 1}}));
  EXPECT_EQ(summary["failuresByPort"], json({{"2-3.2", 1}}));
  EXPECT_EQ(summary["firstTime"], "2026-12-18T08:00:00.000Z");
  EXPECT_EQ(summary["lastEndTime"], "2026-12-19T08:00:04.001Z");

  const CliRun text = RunCli({"history", db_, "--summary", "--camera", "5"});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  // Of camera 5's two runs the first failed, so the later success does not count for the
  // first-pass yield: 0 of 1.
  EXPECT_NE(text.out.find("first-pass yield           0.0% (0 of 1 cameras)\n"), std::string::npos)
      << text.out;
  // One camera verified between 08:10:00 and the end of the second run at 09:00:04 is one in about
  // 0.834 hours, hence 1.2 an hour.
  EXPECT_NE(text.out.find("cameras per hour           1.2\n"), std::string::npos) << text.out;
}

TEST_F(History, AFaultyLogLineImportsNothing) {
  // The temporary stream is closed at the end of this statement, before the import reads the log.
  // The log then has a good fifth line and a sixth without a command, so the import meets good
  // lines before the faulty one.
  std::ofstream(log_, std::ios::app | std::ios::binary)
      << kLog[0].dump() << "\n{\"time\": \"2026-12-20T08:00:00Z\"}\n";
  const CliRun run = RunCli({"history", db_, "--import", log_});
  EXPECT_EQ(run.exitCode, 65);
  EXPECT_NE(run.err.find(log_ + ":6: no \"command\""), std::string::npos) << run.err;
  EXPECT_EQ(Query({}).size(), kLog.size());

  // With a database that does not exist yet, the failed import must not even leave the file
  // behind.
  const CliRun fresh = RunCli({"history", dir_.Path("fresh.db"), "--import", log_});
  EXPECT_EQ(fresh.exitCode, 65);
  EXPECT_FALSE(dir_.Exists("fresh.db"));
}

TEST_F(History, FilesAndOptionsThatAreRefused) {
  const std::string text = dir_.Write("notes.db", {'n', 'o', 't', 'e', 's', '\n'});
  // The words are looked for anywhere in stderr, so a case can name just the part that matters,
  // such as the file or the option at fault.
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
    std::string words;
  } cases[] = {
      {{"history", dir_.Path("missing.db")}, 66, "missing.db does not exist"},
      {{"history", text}, 65, "notes.db"},
      {{"history", db_, "--since", "yesterday"}, 64, "--since \"yesterday\" is no time"},
      {{"history", db_, "--outcome", "exploded"}, 64, "--outcome"},
      {{"history", db_, "--import", log_, "--camera", "4"}, 64, "--camera excludes --import"},
      {{"history", db_, "--csv", "--json"}, 64, "--json excludes --csv"},
  };
  for (const auto& [arguments, exitCode, words] : cases) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    const CliRun run = RunCli(arguments);
    EXPECT_EQ(run.exitCode, exitCode);
    EXPECT_NE(run.err.find(words), std::string::npos) << run.err;
  }
  // Asking for the history of a database that does not exist must not create it.
  EXPECT_FALSE(dir_.Exists("missing.db"));
}

}  // namespace
}  // namespace corvane::cli::test
