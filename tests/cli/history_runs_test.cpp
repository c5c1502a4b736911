// SPDX-License-Identifier: Apache-2.0
// flash, verify and read --history: each camera run a row with the facts of
// its --log line; a history that cannot be kept refused before any camera or
// reported after the verdicts; stations killed at random keep every run whose
// verdict they had printed; two stations writing one file at once.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>

#include "cli_process.h"
#include "expect_message.h"
#include "scratch_dir.h"

namespace corvane::cli::test {
namespace {

using nlohmann::json;

// Splits plain output and JSON output alike, one record to a line. A last line without its
// newline, as a killed station may leave, is returned too, so callers must judge whether it is
// complete.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Runs without --station-name are expected under this name. The buffer starts as zeros and
// gethostname is told one byte less than its size, so the text ends in a null even when the name
// is cut.
std::string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  ::gethostname(name, sizeof name - 1);
  return name;
}

// The phases to the microsecond: the history gives back fewer digits.
json RoundedPhases(json run) {
  // Milliseconds become whole microseconds, so 12.3456 turns into 12346. Log lines and rows must
  // both pass through here before they are compared. The argument is a copy, so the caller's run
  // keeps its figures.
  for (auto& [phase, ms] : run["phasesMs"].items()) ms = std::round(ms.get<double>() * 1000);
  return run;
}

// A log line as its row shows it: the row's own fields taken from the row;
// a read-back's first difference is told by the message alone.
json AsRow(json line, const json& row) {
  // The log says "succeeded" where the history says "verified". Any other outcome must be the same
  // in both.
  if (line["outcome"] == "succeeded") line["outcome"] = "verified";
  line.erase("difference");
  // Copied from the row, these three fields always agree in the comparison, so it proves nothing
  // about them. The test checks them separately.
  for (const char* own : {"endTime", "station", "imageFile"}) line[own] = row[own];
  return RoundedPhases(line);
}

// The row of the run that `line` logged.
const json& RowOf(const json& line, const std::vector<json>& rows) {
  // The time and the command alone may not tell runs apart, since the cameras of one --all run can
  // start together, so the deviceNumber is compared too. Lines and rows without one count as 0.
  // The result is a reference into the arguments, which must outlive it.
  for (const json& row : rows) {
    if (row["time"] == line["time"] && row["command"] == line["command"] &&
        row.value("deviceNumber", 0) == line.value("deviceNumber", 0)) {
      return row;
    }
  }
  ADD_FAILURE() << "no row for " << line;
  return line;
}

// The rows of `db` by station, each a deviceNumber; and the file's
// integrity_check.
struct HistoryFile {
  // A multiset keeps a camera as often as it has rows, so a run written twice shows as a
  // difference.
  std::map<std::string, std::multiset<std::uint32_t>> cameras;
  std::string integrity;
};

HistoryFile ReadHistory(const std::string& path) {
  sqlite3* db = nullptr;
  HistoryFile file;
  // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new, empty history. Write
  // access lets SQLite recover what a killed writer left unfinished.
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &query, nullptr);
  if (sqlite3_step(query) == SQLITE_ROW) {
    // SQLite answers a sound file with the single row "ok", and otherwise the first row names a
    // problem. The text belongs to the statement, so it is copied before the statement is
    // finalized.
    file.integrity = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
  }
  sqlite3_finalize(query);
  sqlite3_prepare_v2(db, "SELECT station, device_number FROM runs", -1, &query, nullptr);
  while (sqlite3_step(query) == SQLITE_ROW) {
    const std::string station = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
    // Read as 64 bits and then narrowed, because a deviceNumber may go up to 4294967295, which a
    // signed 32-bit read could not hold.
    file.cameras[station].insert(std::uint32_t(sqlite3_column_int64(query, 1)));
  }
  sqlite3_finalize(query);
  sqlite3_close(db);
  return file;
}

// The cameras of the verdict lines a station printed ("camera 3 (1-3):
// verified"), once each line is whole.
std::multiset<std::uint32_t> VerdictCameras(const std::string& out) {
  std::multiset<std::uint32_t> cameras;
  for (const std::string& line : Lines(out)) {
    const auto colon = line.find("): ");
    // rfind with position 0 tests for a prefix. In "camera 3 (1-3): verified" the mark "): " is
    // found at 13, so the event starts at 16.
    if (line.rfind("camera ", 0) != 0 || colon == std::string::npos) continue;
    const std::string event = line.substr(colon + 3);
    // Other camera events are passed over. "verified" must match in full, while the other two
    // verdicts go on with details and are known by their beginnings.
    if (event == "verified" || event.rfind("failed, exit ", 0) == 0 ||
        event.rfind("stopped by ", 0) == 0) {
      // "camera " is 7 characters long, and stoul stops at the space after the number, so "3
      // (1-3): verified" gives 3.
      cameras.insert(std::uint32_t(std::stoul(line.substr(7))));
    }
  }
  return cameras;
}

// `count` cameras that arrive one after another, are flashed and leave again.
std::string PassingCameras(int count, int firstNumber = 1) {
  std::string cameras;
  for (int i = 0; i < count; ++i) {
    // Arrivals are 5 apart and every camera has the same leave value. Two cameras from 101 give
    // "101:2:arrive=0:leave=3000,102:2:arrive=5:leave=3000".
    cameras += (i ? "," : "") + std::to_string(firstNumber + i) +
               ":2:arrive=" + std::to_string(5 * i) + ":leave=" + std::to_string(3000);
  }
  return cameras;
}

class HistoryRuns : public testing::Test {
 protected:
  // Starts the station and returns while it is still running. The caller must send a signal before
  // Finish. Every station of a test shares db_, and its name alone keeps its rows apart.
  std::unique_ptr<RunningCli> StartStation(const std::string& cameras,
                                           const std::string& station) const {
    return std::make_unique<RunningCli>(
        CORVANE_CLI_PATH,
        std::vector<std::string>{"--simulate=" + cameras, "--virtual-time", "flash", "--station",
                                 "--history", db_, "--station-name", station, image_});
  }

  // Must stay before image_ and db_, which are both made from it.
  ScratchDir dir_;
  const std::string image_ = dir_.Write("family2.bin", SealedImage(2));
  const std::string db_ = dir_.Path("station.db");
};

TEST_F(HistoryRuns, EachRunIsARowWithTheFactsOfItsLogLine) {
  const std::string log = dir_.Path("station.log");
  // Five commands that leave seven rows: four with one camera each and one with three. The camera
  // that holds the image already gives the outcome "current", and the mute one makes its command
  // exit with 76 though all three cameras still get a row.
  struct Case {
    std::string cameras;
    std::vector<std::string> command;  // its name, then what follows --log and --history
    int exitCode;
  } cases[] = {
      {"7:2", {"flash", image_}, 0},
      {"7:2:holds=" + image_, {"flash", "--station-name", "bench 2", "--if-different", image_}, 0},
      {"7:2", {"verify", image_}, 74},
      {"7:2", {"read", "--length", "64", dir_.Path("read.bin")}, 0},
      {"1:2,2:2,3:2:mute", {"flash", "--station-name", "bench 3", "--all", image_}, 76},
  };
  for (const Case& c : cases) {
    // The command's name comes first, then the log and the history, then the rest of its
    // arguments, so that the image or output file stays last.
    std::vector<std::string> arguments = {
        "--simulate=" + c.cameras, "--virtual-time", c.command[0], "--log", log, "--history", db_};
    arguments.insert(arguments.end(), c.command.begin() + 1, c.command.end());
    const CliRun run = RunCli(arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.command[0] << run.err;
  }

  const CliRun query = RunCli({"history", db_, "--json"});
  ASSERT_EQ(query.exitCode, 0) << query.err;
  std::vector<json> rows;
  for (const std::string& line : Lines(query.out)) rows.push_back(RoundedPhases(json::parse(line)));
  std::vector<json> logged;
  std::ifstream file(log);
  for (std::string line; std::getline(file, line);) logged.push_back(json::parse(line));
  ASSERT_EQ(rows.size(), 7u) << query.out;
  ASSERT_EQ(logged.size(), rows.size());
  for (const json& line : logged) {
    const json& row = RowOf(line, rows);
    EXPECT_EQ(AsRow(line, row), row);
    // The times are compared as text, which gives their order only while both are written in the
    // same format with fields of fixed width.
    EXPECT_GE(row["endTime"].get<std::string>(), row["time"].get<std::string>());
  }

  std::map<std::string, int> seen;
  for (const json& row : rows) {
    // A run that found the image in place is counted under its outcome, which sets it apart from a
    // flash that wrote.
    const std::string what = row["outcome"] == "current" ? "current" : row["command"];
    ++seen[what + " at " + row["station"].get<std::string>()];
    // The history keeps the file's name without its directory, and an empty one for read, which
    // has no image.
    EXPECT_EQ(row["imageFile"], row["command"] == "read" ? "" : "family2.bin") << row;
  }
  const std::string host = HostName();
  EXPECT_EQ(seen, (std::map<std::string, int>{{"flash at " + host, 1},
                                              {"current at bench 2", 1},
                                              {"verify at " + host, 1},
                                              {"read at " + host, 1},
                                              {"flash at bench 3", 3}}))
      << query.out;
}

TEST_F(HistoryRuns, AHistoryThatCannotBeKeptIsAnErrorOfItsOwn) {
  // Importing an empty log makes a valid history without rows, whose version is then raised beyond
  // what the program knows.
  ASSERT_EQ(RunCli({"history", db_, "--import", dir_.Write("empty.log", {})}).exitCode, 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(db_.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  struct Refusal {
    std::string history;
    int exitCode;
    std::string message;
  } refusals[] = {
      {db_, 65, "written by a newer Corvane"},
      {dir_.Path("no/such/dir.db"), 73, "cannot keep the history"},
      {image_, 64, "--history " + image_ + " is a file the command reads or writes"},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.history);
    const CliRun run =
        RunCli({"--simulate=7:2", "--virtual-time", "flash", "--history", refusal.history, image_});
    EXPECT_EQ(run.exitCode, refusal.exitCode);
    ExpectOneMessage(run, refusal.message);
    EXPECT_EQ(run.out, "");  // no camera touched
  }

  // Room for the new file's tables, none for its rows: every camera's
  // verdict is still told, then what the history lost.
  Surroundings limited;
  limited.fileSizeLimit = 40 * 1024;
  const std::string full = dir_.Path("full.db");
  const CliRun run = RunCli(
      {"--simulate=1:2,2:2,3:2", "--virtual-time", "flash", "--all", "--history", full, image_},
      limited);
  EXPECT_EQ(run.exitCode, 75);
  EXPECT_NE(run.err.find("the history " + full + " could not be written"), std::string::npos)
      << run.err;
  for (const char* camera : {"\n1 ", "\n2 ", "\n3 "}) {
    // The newline and the padding tie the number to the first column of the camera's own row, so a
    // 1 elsewhere in the output does not count.
    EXPECT_NE(run.out.find(std::string(camera) + "           1-"), std::string::npos) << run.out;
  }
}

// Each time a new station on the same file, killed after a random number of
// verdicts, some of its cameras perhaps being written.
TEST_F(HistoryRuns, AKilledStationKeepsEveryRunWhoseVerdictItPrinted) {
  constexpr int kCameras = 200;
  // The seed is gtest's own, so the same kill points come back when the tests run with the same
  // seed.
  std::mt19937 random(testing::UnitTest::GetInstance()->random_seed());
  std::map<std::string, std::multiset<std::uint32_t>> printed;
  for (int round = 0; round < 4; ++round) {
    const std::string station = "round " + std::to_string(round);
    // The remainder runs from 0 to 198, so seen lies between 1 and 199. It never names the last
    // camera, which leaves the station work to be interrupted in.
    const int seen = 1 + int(random() % (kCameras - 1));
    const auto cli = StartStation(PassingCameras(kCameras), station);
    // The closing newline is part of the text waited for, so the line is complete before the kill.
    const std::string verdict =
        "camera " + std::to_string(seen) + " (1-" + std::to_string(seen) + "): verified\n";
    ASSERT_TRUE(cli->WaitForOutput(verdict)) << cli->Stdout();
    cli->Signal(SIGKILL);
    const CliRun run = cli->Finish();
    // Confirms that the kill ended the station and that it had not finished by itself.
    EXPECT_EQ(run.signal, SIGKILL);
    // Taken from the final output, so it also holds verdicts printed between the wait and the
    // kill.
    printed[station] = VerdictCameras(run.out);
    EXPECT_GE(printed[station].size(), 1u);
  }
  const HistoryFile history = ReadHistory(db_);
  EXPECT_EQ(history.integrity, "ok");
  for (const auto& [station, cameras] : printed) {
    SCOPED_TRACE(station);
    const auto kept = history.cameras.find(station);
    ASSERT_NE(kept, history.cameras.end());
    // The check goes one way: every printed verdict needs its row, but a row may lack its verdict
    // when the kill fell between the two. std::includes needs sorted ranges, which multisets are.
    EXPECT_TRUE(
        std::includes(kept->second.begin(), kept->second.end(), cameras.begin(), cameras.end()));
  }
}

TEST_F(HistoryRuns, TwoStationsWriteOneFileAtOnce) {
  const auto first = StartStation(PassingCameras(30, 1), "first");
  const auto second = StartStation(PassingCameras(30, 101), "second");
  // The last camera of each station is its first number plus 29, so 30 and 130.
  const std::pair<RunningCli*, int> last[] = {{first.get(), 30}, {second.get(), 130}};
  std::map<std::string, std::multiset<std::uint32_t>> printed;
  for (const auto& [cli, camera] : last) {
    const std::string number = std::to_string(camera);
    // Both stations are waited for before either is stopped, so neither is cut short. The port
    // repeats the last two digits of the number: camera 130 is at 1-30.
    ASSERT_TRUE(cli->WaitForOutput("camera " + number + " (1-" + std::to_string(camera % 100) +
                                   "): verified\n"))
        << cli->Stdout();
  }
  for (const auto& [cli, camera] : last) {
    cli->Signal(SIGINT);
    const CliRun run = cli->Finish();
    // 130 is the usual 128 plus 2, the number of SIGINT.
    EXPECT_EQ(run.exitCode, 130) << run.err;
    // Numbers below 100 belong to the first station, which tells the two apart without another
    // field.
    printed[camera < 100 ? "first" : "second"] = VerdictCameras(run.out);
  }
  const HistoryFile history = ReadHistory(db_);
  EXPECT_EQ(history.integrity, "ok");
  // Equal in both directions, unlike after a kill: stations stopped by SIGINT may leave no row
  // without a verdict and no verdict without a row, and no row under the other's name.
  EXPECT_EQ(history.cameras, printed);
  // Guards against rows and verdicts that agree because the same cameras are absent from both.
  EXPECT_EQ(printed["first"].size(), 30u);
}

}  // namespace
}  // namespace corvane::cli::test
