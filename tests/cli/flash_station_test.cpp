// SPDX-License-Identifier: Apache-2.0
// flash --station over scripted comings and goings of virtual cameras: each
// camera flashed as it arrives, one verdict line per run, a camera that stays
// attached never flashed twice, one that comes back flashed again, and the
// ways a signal ends the station. Under the thread sanitizer these runs also
// check the cameras' threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "cli_process.h"
#include "scratch_dir.h"

namespace corvane::cli::test {
namespace {

constexpr const char* kVerified = "verified";
constexpr const char* kLeft = "failed, exit 76: ";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

bool IsVerdict(const std::string& event) {
  return event == kVerified || event.rfind("failed, exit ", 0) == 0 ||
         event.rfind("not flashed: ", 0) == 0 || event.rfind("stopped by ", 0) == 0;
}

struct CameraEvents {
  std::vector<std::string> verdicts;
  int downloads = 0;  // runs that started to write
};

// Each camera's verdicts and downloads, by deviceNumber, from the tagged
// lines ("camera 3 (1-3): verified").
std::map<std::string, CameraEvents> EventsByCamera(const std::string& out) {
  std::map<std::string, CameraEvents> cameras;
  for (const std::string& line : Lines(out)) {
    if (line.rfind("camera ", 0) != 0) continue;
    const auto colon = line.find(": ");
    if (colon == std::string::npos) continue;
    const auto numberEnd = line.find_first_of(" :", 7);
    CameraEvents& camera = cameras[line.substr(7, numberEnd - 7)];
    const std::string event = line.substr(colon + 2);
    if (IsVerdict(event)) camera.verdicts.push_back(event);
    if (event == "Sending the image to the camera") ++camera.downloads;
  }
  return cameras;
}

// The station ends by a signal, at once when idle: a sanitizer's report at
// exit would not change its exit code, so its reports are looked for here.
void ExpectNoSanitizerReport(const CliRun& run) {
  EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("runtime error:"), std::string::npos) << run.err;
}

class FlashStation : public testing::Test {
 protected:
  std::unique_ptr<RunningCli> Start(const std::string& cameras, bool virtualTime = true,
                                    const std::vector<std::string>& options = {}) const {
    std::vector<std::string> arguments = {"--simulate=" + cameras};
    if (virtualTime) arguments.push_back("--virtual-time");
    for (const char* word : {"flash", "--station"}) arguments.push_back(word);
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(image_);
    return std::make_unique<RunningCli>(CORVANE_CLI_PATH, arguments);
  }

  // Waits for each line, then ends the idle station with `signal`.
  CliRun StopOnceSeen(RunningCli& cli, const std::vector<std::string>& lines, int signal) const {
    for (const std::string& line : lines) {
      EXPECT_TRUE(cli.WaitForOutput(line + "\n")) << line << " not in\n" << cli.Stdout();
    }
    cli.Signal(signal);
    const CliRun run = cli.Finish();
    ExpectNoSanitizerReport(run);
    return run;
  }

  ScratchDir dir_;
  const std::string image_ = dir_.Write("family2.bin", SealedImage(2));
};

TEST_F(FlashStation, FlashesEachCameraAsItArrivesAndAgainOnlyWhenItCameBack) {
  const auto cli = Start(
      "1:2,2:0:arrive=200,3:2:arrive=400:leave=status:replug=100,4:2:arrive=600:leave=download,"
      "5:2:arrive=800,6:2:arrive=800:leave=readback:replug=0");
  const CliRun run =
      StopOnceSeen(*cli,
                   {"camera 1 (1-1): verified",
                    "camera 2 (1-2): not flashed: of another family "
                    "than the image",
                    "camera 3 (1-3): verified",
                    "camera 4 (1-4): failed, exit 76: the download to the camera failed: the "
                    "camera left the bus",
                    "camera 5 (1-5): verified", "camera 6 (1-6): verified"},
                   SIGINT);
  EXPECT_EQ(run.exitCode, 130) << run.err;
  EXPECT_NE(run.err.find("the station stopped; no camera was being written"), std::string::npos)
      << run.err;

  const auto cameras = EventsByCamera(run.out);
  using Verdicts = std::vector<std::string>;
  EXPECT_EQ(cameras.at("1").verdicts, Verdicts{kVerified}) << run.out;
  EXPECT_EQ(cameras.at("2").verdicts.size(), 1u) << run.out;
  EXPECT_EQ(cameras.at("2").downloads, 0) << run.out;
  ASSERT_EQ(cameras.at("3").verdicts.size(), 2u) << run.out;
  EXPECT_EQ(cameras.at("3").verdicts[0].rfind(kLeft, 0), 0u) << run.out;
  EXPECT_EQ(cameras.at("3").verdicts[1], kVerified);
  EXPECT_EQ(cameras.at("4").verdicts.size(), 1u) << run.out;
  EXPECT_EQ(cameras.at("5").verdicts, Verdicts{kVerified}) << run.out;
  ASSERT_EQ(cameras.at("6").verdicts.size(), 2u) << run.out;
  EXPECT_EQ(cameras.at("6").verdicts[1], kVerified);
  for (const auto& [camera, events] : cameras) {
    EXPECT_LE(events.downloads, static_cast<int>(events.verdicts.size())) << camera;
  }
}

// Cameras arriving in bursts and leaving at every moment of a run, some
// coming back: every camera that stays ends verified, every run cut short
// ends with its message, and no plugging in is flashed twice.
TEST_F(FlashStation, HotPlugStorm) {
  std::mt19937 random(15);
  const std::vector<std::string> leavings = {"leave=info", "leave=download", "leave=status",
                                             "leave=readback"};
  std::string cameras;
  std::map<std::string, int> pluggings;
  std::vector<std::string> lastVerdicts;
  for (int number = 1; number <= 40; ++number) {
    const std::string name = std::to_string(number);
    // Bursts of cameras plugged in at the same moment.
    std::string setup = name + ":2:arrive=" + std::to_string(100 * (random() % 12));
    const int kind = static_cast<int>(random() % 4);
    if (kind == 1) setup += ":" + leavings[random() % leavings.size()];
    if (kind == 2)
      setup +=
          ":" + leavings[random() % leavings.size()] + ":replug=" + std::to_string(random() % 200);
    if (kind == 3) setup += ":leave=" + std::to_string(random() % 50) + ":replug=50";
    cameras += (cameras.empty() ? "" : ",") + setup;
    pluggings[name] = kind >= 2 ? 2 : 1;
    // A camera that leaves at info time never gets as far as a run.
    if (kind != 1) lastVerdicts.push_back("camera " + name + " (1-" + name + "): verified");
  }
  const auto cli = Start(cameras);
  const CliRun run = StopOnceSeen(*cli, lastVerdicts, SIGTERM);
  EXPECT_EQ(run.exitCode, 143) << run.err;

  const auto events = EventsByCamera(run.out);
  for (const auto& [camera, plugged] : pluggings) {
    SCOPED_TRACE("camera " + camera);
    const auto found = events.find(camera);
    if (found == events.end()) continue;  // left before the station heard of it
    const CameraEvents& runs = found->second;
    EXPECT_LE(static_cast<int>(runs.verdicts.size()), plugged) << run.out;
    EXPECT_LE(runs.downloads, static_cast<int>(runs.verdicts.size())) << run.out;
    for (std::size_t i = 0; i + 1 < runs.verdicts.size(); ++i) {
      EXPECT_TRUE(runs.verdicts[i] == kVerified || runs.verdicts[i].rfind(kLeft, 0) == 0)
          << runs.verdicts[i];
    }
  }
}

// On the real clock: the camera is pulled out 2.5 s after it was plugged in,
// while its run polls the programming every half second, and is back at once
// under the same deviceNumber. The old run's next poll and its read-back
// must not reach the new camera (whose flash does not hold the image: its
// read-back would be a difference, exit 74); they find the camera gone.
TEST_F(FlashStation, ACameraPluggedInAgainHearsNoneOfItsLastRunsCommands) {
  const auto cli = Start("3:2:prog=3000:leave=2500:replug=0", false);
  const CliRun run = StopOnceSeen(*cli, {"camera 3 (1-1): verified"}, SIGINT);
  EXPECT_EQ(run.exitCode, 130) << run.err;
  const auto cameras = EventsByCamera(run.out);
  ASSERT_EQ(cameras.at("3").verdicts.size(), 2u) << run.out;
  EXPECT_EQ(cameras.at("3").verdicts[0].rfind(kLeft, 0), 0u) << run.out;
  EXPECT_NE(cameras.at("3").verdicts[0].find("the camera left the bus"), std::string::npos)
      << run.out;
  EXPECT_EQ(cameras.at("3").verdicts[1], kVerified) << run.out;
  EXPECT_EQ(cameras.at("3").downloads, 2) << run.out;
}

struct Stop {
  const char* name;
  std::vector<int> signals;
  int exitCode;
  const char* verdict;
  const char* message;
};

TEST_F(FlashStation, SignalsWhileACameraIsWrittenStopItAsAFlashDoes) {
  const std::vector<Stop> cases = {
      {"SIGINT twice",
       {SIGINT, SIGINT},
       130,
       "camera 7 (1-1): stopped by SIGINT: programming not finished; flash it again",
       "the station stopped by SIGINT"},
      {"SIGTERM",
       {SIGTERM},
       143,
       "camera 7 (1-1): stopped by SIGTERM: programming not finished; flash it again",
       "the station stopped by SIGTERM"},
  };
  for (const Stop& stop : cases) {
    SCOPED_TRACE(stop.name);
    // Programming for a minute on the real clock: the signals come during it.
    const auto cli = Start("7:2:prog=60000,8:2:arrive=60000", false);
    ASSERT_TRUE(cli->WaitForOutput("camera 7 (1-1): Waiting while the camera programs its flash"));
    for (std::size_t i = 0; i < stop.signals.size(); ++i) {
      cli->Signal(stop.signals[i]);
      // A second SIGINT sent before the first was handled would merge with it.
      if (i + 1 < stop.signals.size()) {
        ASSERT_TRUE(cli->WaitForError("an update is in progress"));
      }
    }
    const CliRun run = cli->Finish();
    ExpectNoSanitizerReport(run);
    EXPECT_EQ(run.exitCode, stop.exitCode) << run.err;
    EXPECT_NE(run.out.find(stop.verdict), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(stop.message), std::string::npos) << run.err;
  }
}

// A Ctrl-C that only warned while one camera was written is forgotten once
// it is done: during the next camera's write a single Ctrl-C warns again
// instead of stopping it.
TEST_F(FlashStation, ACtrlCForAnEarlierCameraDoesNotCountForTheNext) {
  // Camera 2 arrives once camera 1 is done (it programs for 2 s); if it came
  // sooner the check below says so instead of passing by chance.
  const auto cli = Start("1:2:prog=2000,2:2:prog=2000:arrive=8000", false);
  ASSERT_TRUE(cli->WaitForOutput("camera 1 (1-1): Waiting while the camera programs its flash"));
  cli->Signal(SIGINT);
  ASSERT_TRUE(cli->WaitForError("an update is in progress"));
  ASSERT_TRUE(cli->WaitForOutput("camera 1 (1-1): verified\n"));
  ASSERT_EQ(cli->Stdout().find("camera 2 (1-2): "), std::string::npos)
      << "camera 2 arrived before camera 1 was done\n"
      << cli->Stdout();
  ASSERT_TRUE(cli->WaitForOutput("camera 2 (1-2): Waiting while the camera programs its flash"));
  cli->Signal(SIGINT);
  const CliRun run = StopOnceSeen(*cli, {"camera 2 (1-2): verified"}, SIGINT);
  EXPECT_EQ(run.exitCode, 130) << run.err;
  const auto cameras = EventsByCamera(run.out);
  EXPECT_EQ(cameras.at("2").verdicts, std::vector<std::string>{kVerified}) << run.out;
}

// A device with the camera's USB ids that arrives and does not answer its
// identity request gets a line of its own, once per plugging in, whether it
// was there at the start or came later; another slot's is left alone.
TEST_F(FlashStation, NamesEachDeviceThatDidNotAnswer) {
  const std::string silent = "failed, exit 76: no answer to identity request: ";
  const std::string late = silent + "the camera did not answer in time";
  const std::string refused = silent + "the camera answered with an error";
  struct Case {
    const char* name;
    std::string cameras;
    std::vector<std::string> options;
    std::vector<std::string> lines;
    std::string absent;
  } cases[] = {
      {"there at the start",
       "1:2,5:2:mute",
       {},
       {"device 1209:0001 (1-2): " + late, "camera 1 (1-1): verified"},
       "camera 5"},
      {"arriving later, answering with an error",
       "1:2,6:2:step=0:arrive=300",
       {},
       {"camera 1 (1-1): verified", "device 1209:0001 (1-2): " + refused},
       "camera 6"},
      {"plugged in twice",
       "5:2:mute:leave=200:replug=100,7:2:arrive=600",
       {},
       {"device 1209:0001 (1-1): " + late, "device 1209:0001 (1-1): " + late,
        "camera 7 (1-2): verified"},
       "camera 5"},
      {"only on the station's ports",
       "5:2:mute:port=1-5,1:2:port=1-1:arrive=100,6:2:mute:port=1-6:arrive=300",
       {"--port", "1-1", "--port", "1-6"},
       {"camera 1 (1-1): verified", "device 1209:0001 (1-6): " + late},
       "(1-5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cli = Start(c.cameras, true, c.options);
    const CliRun run = StopOnceSeen(*cli, c.lines, SIGINT);
    EXPECT_EQ(run.exitCode, 130) << run.err;
    // Each line as often as expected; the cameras' threads decide the order.
    std::vector<std::string> expected = c.lines, named;
    for (const std::string& line : Lines(run.out)) {
      if (std::find(expected.begin(), expected.end(), line) != expected.end())
        named.push_back(line);
    }
    std::sort(expected.begin(), expected.end());
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named, expected) << run.out;
    EXPECT_EQ(run.out.find(c.absent), std::string::npos) << run.out;
  }
}

// A Ctrl-C just as a camera's verdict is printed (raised in that write, see
// signal_at_write.cpp): it is handled once the verdict is out and the run
// ended, so it ends the idle station at once, and stdout has the verdict
// the log has.
TEST_F(FlashStation, ACtrlCAsAVerdictIsPrintedKeepsTheVerdict) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string verdict;
  } cases[] = {
      {"text", {}, "camera 1 (1-1): verified\n"},
      {"json", {"--json"}, R"({"deviceNumber":1,"event":"result","exitCode":0,)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string log = dir_.Path(std::string(c.name) + ".log");
    std::vector<std::string> arguments = {"--simulate=1:2", "--virtual-time", "flash",
                                          "--station",      "--log",          log};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(image_);
    Surroundings surroundings;
    surroundings.environment = {{"LD_PRELOAD", SIGNAL_AT_WRITE_PATH},
                                {"CORVANE_SIGNAL_AT_WRITE", c.verdict}};
    RunningCli cli(CORVANE_CLI_PATH, arguments, surroundings);
    const CliRun run = cli.Finish();
    ExpectNoSanitizerReport(run);
    EXPECT_EQ(run.exitCode, 130) << run.err;
    EXPECT_NE(run.out.find(c.verdict), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("the station stopped; no camera was being written"), std::string::npos)
        << run.err;
    std::ifstream file(log);
    std::string line;
    ASSERT_TRUE(std::getline(file, line));
    EXPECT_EQ(nlohmann::json::parse(line)["outcome"], "succeeded");
  }
}

TEST_F(FlashStation, TakesOnlyTheCamerasOnItsPorts) {
  const auto cli =
      Start("1:2:port=1-1,2:2:port=1-2,3:2:port=1-2.4:arrive=300,4:2:port=1-4:arrive=100", true,
            {"--port", "1-2", "--port", "1-2.4"});
  const CliRun run =
      StopOnceSeen(*cli, {"camera 2 (1-2): verified", "camera 3 (1-2.4): verified"}, SIGINT);
  EXPECT_EQ(run.exitCode, 130) << run.err;
  const auto cameras = EventsByCamera(run.out);
  EXPECT_EQ(cameras.count("1"), 0u) << run.out;
  // Camera 4 (elsewhere) arrives before camera 3: had the station taken it,
  // its run of a few virtual-time moments would have shown before camera 3's.
  EXPECT_EQ(cameras.count("4"), 0u) << run.out;
}

TEST_F(FlashStation, LogsOneWholeLinePerRunAlsoWhenStoppedAtOnce) {
  const std::string log = dir_.Path("station.log");
  const auto cli =
      Start("1:2,2:2:arrive=200:leave=download:replug=50,3:0:arrive=300", true, {"--log", log});
  const CliRun run = StopOnceSeen(*cli,
                                  {"camera 1 (1-1): verified", "camera 2 (1-2): verified",
                                   "camera 3 (1-3): not flashed: of another family than the image"},
                                  SIGINT);
  EXPECT_EQ(run.exitCode, 130) << run.err;
  std::ifstream file(log);
  std::map<int, std::vector<std::string>> outcomes;
  for (std::string line; std::getline(file, line);) {
    const auto record = nlohmann::json::parse(line);  // throws on half a line
    EXPECT_EQ(record["command"], "flash");
    outcomes[record["deviceNumber"].get<int>()].push_back(record["outcome"]);
  }
  EXPECT_EQ(outcomes[1], std::vector<std::string>{"succeeded"});
  ASSERT_EQ(outcomes[2].size(), 2u);
  EXPECT_EQ(outcomes[2][1], "succeeded");
  EXPECT_EQ(outcomes[3].size(), 1u);
}

std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  for (const std::string& line : Lines(out)) {
    lines.push_back(nlohmann::json::parse(line, nullptr, false));
    EXPECT_TRUE(lines.back().is_object()) << "not a whole line: " << line;
  }
  return lines;
}

TEST_F(FlashStation, JsonGivesEachRunItsTaggedLinesAndAResultLine) {
  const auto cli =
      Start("1:2,2:0:arrive=200,3:2:arrive=400:leave=download:replug=100", true, {"--json"});
  const CliRun run = StopOnceSeen(*cli,
                                  {R"({"deviceNumber":3,"event":"result","exitCode":0,)"
                                   R"("failure":"none","message":"verified",)"
                                   R"("outcome":"verified","portPath":"1-3"})"},
                                  SIGINT);
  EXPECT_EQ(run.exitCode, 130) << run.err;
  const auto lines = JsonLines(run.out);
  ASSERT_GE(lines.size(), 5u) << run.out;
  // The image's stages, untagged, then the station's start.
  EXPECT_EQ(lines[0], nlohmann::json({{"event", "stage"}, {"stage", "opening"}}));
  const auto started =
      std::find(lines.begin(), lines.end(), nlohmann::json({{"event", "started"}, {"family", 2}}));
  ASSERT_NE(started, lines.end()) << run.out;
  EXPECT_EQ(lines.back(),
            nlohmann::json({{"event", "stopped"}, {"exitCode", 130}, {"signal", "SIGINT"}}));

  std::map<int, std::vector<std::string>> outcomes;
  for (auto line = started + 1; line + 1 != lines.end(); ++line) {
    ASSERT_TRUE(line->contains("deviceNumber")) << line->dump();
    const int camera = (*line)["deviceNumber"];
    EXPECT_EQ((*line)["portPath"], "1-" + std::to_string(camera)) << line->dump();
    if ((*line)["event"] == "result") outcomes[camera].push_back((*line)["outcome"]);
  }
  using Outcomes = std::vector<std::string>;
  EXPECT_EQ(outcomes[1], Outcomes{"verified"});
  EXPECT_EQ(outcomes[2], Outcomes{"skipped"});
  EXPECT_EQ(outcomes[3], (Outcomes{"failed", "verified"}));
  const auto failed = std::find_if(lines.begin(), lines.end(), [](const nlohmann::json& line) {
    return line.value("outcome", "") == "failed";
  });
  ASSERT_NE(failed, lines.end());
  EXPECT_EQ((*failed)["failure"], "download-failed");
  EXPECT_EQ((*failed)["exitCode"], 76);
  EXPECT_EQ((*failed)["message"], "the download to the camera failed: the camera left the bus");
}

TEST_F(FlashStation, JsonGivesADeviceThatDidNotAnswerItsOwnLine) {
  const auto cli = Start("1:2,6:2:mute:arrive=300", true, {"--json"});
  const CliRun run = StopOnceSeen(*cli,
                                  {R"({"cause":"the camera did not answer in time",)"
                                   R"("event":"silent-device","exitCode":76,)"
                                   R"("outcome":"failed","portPath":"1-2",)"
                                   R"("problem":"no answer to identity request",)"
                                   R"("usbId":"1209:0001"})"},
                                  SIGINT);
  EXPECT_EQ(run.exitCode, 130) << run.err;
  const auto lines = JsonLines(run.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["event"], "stopped") << run.out;
}

TEST_F(FlashStation, JsonTellsWhatAStopLeftEachCameraWith) {
  // Programming for a minute on the real clock: the signal comes during it.
  const auto cli = Start("7:2:prog=60000", false, {"--json"});
  ASSERT_TRUE(cli->WaitForOutput(R"("stage":"programming")"));
  cli->Signal(SIGTERM);
  const CliRun run = cli->Finish();
  ExpectNoSanitizerReport(run);
  EXPECT_EQ(run.exitCode, 143) << run.err;
  const auto lines = JsonLines(run.out);
  ASSERT_GE(lines.size(), 2u) << run.out;
  const nlohmann::json& result = lines[lines.size() - 2];
  EXPECT_EQ(result["event"], "result") << run.out;
  EXPECT_EQ(result["outcome"], "stopped");
  EXPECT_EQ(result["signal"], "SIGTERM");
  EXPECT_EQ(result["stateLeft"], "programming not finished");
  EXPECT_EQ(result["exitCode"], 143);
  EXPECT_EQ(result["portPath"], "1-1");
  EXPECT_EQ(lines.back(),
            nlohmann::json({{"event", "stopped"}, {"exitCode", 143}, {"signal", "SIGTERM"}}));
}

TEST_F(FlashStation, AnUnfitImageEndsItBeforeAnyCamera) {
  const std::string unfit = dir_.Write("unsealed.bin", UnsealedImage(2));
  const CliRun run = RunCli({"--simulate=7:2", "flash", "--station", unfit});
  EXPECT_EQ(run.exitCode, 65) << run.err;
  EXPECT_EQ(run.out.find("camera 7"), std::string::npos) << run.out;
  // Said as flash says it, with what to do next.
  EXPECT_NE(run.err.find("checksum"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("hint: "), std::string::npos) << run.err;
  const CliRun json = RunCli({"--simulate=7:2", "flash", "--station", "--json", unfit});
  EXPECT_EQ(json.exitCode, 65) << json.err;
  const auto lines = JsonLines(json.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["event"], "result") << json.out;
  EXPECT_EQ(lines.back()["exitCode"], 65) << json.out;
  for (const std::vector<std::string>& refusal : {std::vector<std::string>{"--station", "--all"},
                                                  {"--station", "--device", "7"},
                                                  {"--station", "--wait"},
                                                  {"--station", "--port", "1-x"}}) {
    std::vector<std::string> arguments = {"--simulate=7:2", "flash"};
    arguments.insert(arguments.end(), refusal.begin(), refusal.end());
    arguments.push_back(image_);
    const CliRun refused = RunCli(arguments);
    EXPECT_EQ(refused.exitCode, 64) << refusal[1] << ": " << refused.err;
  }
}

}  // namespace
}  // namespace corvane::cli::test
