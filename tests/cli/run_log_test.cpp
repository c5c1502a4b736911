// SPDX-License-Identifier: Apache-2.0
// --log: one whole JSON line per camera run, appended, for flash, flash --all,
// verify and read, also when the program is cut short between cameras; and a
// log that cannot be kept is an error of its own.
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_process.h"
#include "expect_message.h"
#include "image/sha256.h"
#include "scratch_dir.h"

namespace corvane::cli::test {
namespace {

using nlohmann::json;

// Every line of the log, each of which must be a whole JSON object.
std::vector<json> LogLines(const ScratchDir& dir) {
  const std::vector<std::uint8_t> bytes = dir.Read("station.log");
  const std::string text(bytes.begin(), bytes.end());
  // Without this check a torn last line would go unnoticed as such, since getline returns the rest
  // of a text whether or not a newline ends it. An empty log passes.
  EXPECT_TRUE(text.empty() || text.back() == '\n') << "a line cut short: " << text;
  std::vector<json> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    // With exceptions off, a broken line becomes a discarded value, which is no object; the check
    // then names that line and the others are still read.
    lines.push_back(json::parse(line, nullptr, false));
    EXPECT_TRUE(lines.back().is_object()) << line;
  }
  return lines;
}

// Checks what the record of a camera that answered must hold. Devices that gave no identity have
// no deviceNumber, so their lines are checked field by field instead.
void ExpectRecord(const json& line, const std::string& command, const std::string& outcome) {
  EXPECT_EQ(line["command"], command);
  EXPECT_EQ(line["outcome"], outcome);
  EXPECT_TRUE(line["deviceNumber"].is_number());
  EXPECT_TRUE(line["exitCode"].is_number());
  EXPECT_TRUE(line["failure"].is_string());
  EXPECT_TRUE(line["message"].is_string());
  EXPECT_NE(line["cameraInfo"].get<std::string>().find("IR-CAM"), std::string::npos);
  // 10 characters of date, the T, 8 of time, a dot, 3 of milliseconds and the Z make 24.
  EXPECT_EQ(line["time"].get<std::string>().size(), 24u) << line["time"];  // ...T..:..:..sssZ
  ASSERT_TRUE(line["phasesMs"].is_object());
  for (const auto& [phase, ms] : line["phasesMs"].items()) EXPECT_GE(ms.get<double>(), 0) << phase;
}

// Gives each test its own directory, a sealed image for family 2 and one log that several runs
// append to.
class RunLog : public testing::Test {
 protected:
  // The command must end with its file argument, because --log is put in front of the last
  // element.
  CliRun Run(const std::string& cameras, std::vector<std::string> command) const {
    std::vector<std::string> arguments = {cameras, "--virtual-time"};
    arguments.insert(arguments.end(), command.begin(), command.end());
    // {"flash", image} becomes cameras, --virtual-time, flash, --log, station.log, image: the
    // option lands after the subcommand it belongs to and before the file.
    arguments.insert(arguments.end() - 1, {"--log", dir_.Path("station.log")});
    return RunCli(arguments);
  }

  // Members are initialized in the order they are declared: the directory and the image bytes must
  // exist before imagePath_ writes the one into the other.
  ScratchDir dir_;
  const std::vector<std::uint8_t> image_ = SealedImage(2);
  const std::string imagePath_ = dir_.Write("image.bin", image_);
  const std::string imageSha_ = Sha256Hex(image_.data(), image_.size());
};

TEST_F(RunLog, AppendsOneLinePerCameraRunOfEachCommand) {
  EXPECT_EQ(Run("--simulate=7:2", {"flash", imagePath_}).exitCode, 0);
  // Camera 2 is of family 0 and the image of family 2, so it is skipped. Camera 3 has a byte
  // flipped and fails verification, which makes the whole command end with 74 although cameras 1
  // and 4 succeed.
  EXPECT_EQ(
      Run("--simulate=1:2,2:0,3:2:flip=3,4:2:port=2-3.1", {"flash", "--all", imagePath_}).exitCode,
      74);
  EXPECT_EQ(Run("--simulate=7:2:holds=" + imagePath_, {"verify", imagePath_}).exitCode, 0);
  // Reads exactly as many bytes as the image has, from a camera that holds it, so the hash of the
  // bytes read must equal the image's.
  EXPECT_EQ(Run("--simulate=7:2:holds=" + imagePath_,
                {"read", "--length", std::to_string(image_.size()), dir_.Path("back.bin")})
                .exitCode,
            0);
  EXPECT_EQ(
      Run("--simulate=7:2:leave=readback", {"read", "--length", "64", dir_.Path("x.bin")}).exitCode,
      76);

  const std::vector<json> lines = LogLines(dir_);
  // 1 line from flash, 4 from flash --all, 1 from verify and 2 from the reads make 8; the fixed
  // indexes below rely on it.
  ASSERT_EQ(lines.size(), 8u);
  ExpectRecord(lines[0], "flash", "succeeded");
  EXPECT_EQ(lines[0]["portPath"], "1-1");
  EXPECT_EQ(lines[0]["phasesMs"].count("programming"), 1u);
  // The cameras of --all in the order their runs ended.
  std::map<int, json> all;
  // Keyed by device number, since the order in which the four runs end is not fixed.
  for (std::size_t i = 1; i <= 4; ++i) all[lines[i]["deviceNumber"].get<int>()] = lines[i];
  const std::map<int, std::pair<const char*, const char*>> expected = {{1, {"succeeded", "1-1"}},
                                                                       {2, {"skipped", "1-2"}},
                                                                       {3, {"failed", "1-3"}},
                                                                       {4, {"succeeded", "2-3.1"}}};
  for (const auto& [camera, outcome] : expected) {
    SCOPED_TRACE(camera);
    ExpectRecord(all[camera], "flash", outcome.first);
    EXPECT_EQ(all[camera]["portPath"], outcome.second);
  }
  EXPECT_EQ(all[3]["failure"], "verification-failed");
  // The offset is the one set with flip=3 above.
  EXPECT_EQ(all[3]["difference"]["offset"], 3);
  ExpectRecord(lines[5], "verify", "succeeded");
  ExpectRecord(lines[6], "read", "succeeded");
  ExpectRecord(lines[7], "read", "failed");
  EXPECT_EQ(lines[7]["failure"], "read-back-failed");
  for (std::size_t i = 0; i <= 6; ++i) {
    EXPECT_EQ(lines[i]["imageLength"], image_.size()) << i;
    EXPECT_EQ(lines[i]["imageSha256"], imageSha_) << i;  // read: of the bytes read
  }
}

// One camera done, another still programming on the real clock when the
// program is killed (no chance to write anything more) or stopped.
TEST_F(RunLog, HoldsOnlyWholeLinesWhenCutShortBetweenCameras) {
  // SIGKILL cannot be caught, so only what was already written survives. SIGTERM lets the program
  // record the camera it stopped.
  for (const int signal : {SIGKILL, SIGTERM}) {
    SCOPED_TRACE(signal);
    // The log is appended to, so the first round's line would otherwise be counted in the second.
    std::filesystem::remove(dir_.Path("station.log"));
    RunningCli run(CORVANE_CLI_PATH, {"--simulate=1:2:prog=0,2:2:prog=60000", "flash", "--all",
                                      "--json", "--log", dir_.Path("station.log"), imagePath_});
    // Camera 1's log line is written before its result line is printed.
    ASSERT_TRUE(run.WaitForOutput("\"deviceNumber\":1,\"event\":\"result\""));
    // Waits until camera 2 is really programming, so that the signal falls between the end of one
    // run and the end of the other.
    ASSERT_TRUE(
        run.WaitForOutput("\"deviceNumber\":2,\"event\":\"stage\",\"portPath\":\"1-2\","
                          "\"stage\":\"programming\""));
    run.Signal(signal);
    run.Finish();

    const std::vector<json> lines = LogLines(dir_);
    // Camera 1 alone after SIGKILL; after SIGTERM also camera 2, with the outcome "stopped".
    ASSERT_EQ(lines.size(), signal == SIGKILL ? 1u : 2u);
    EXPECT_EQ(lines[0]["deviceNumber"], 1);
    ExpectRecord(lines[0], "flash", "succeeded");
    if (signal == SIGTERM) {
      EXPECT_EQ(lines[1]["deviceNumber"], 2);
      ExpectRecord(lines[1], "flash", "stopped");
    }
  }
}

// A device with the camera's USB ids that did not answer is not flashed,
// and the log says so in a line of its own, under --all and at the station.
TEST_F(RunLog, ADeviceThatDidNotAnswerHasALineOfItsOwn) {
  // Camera 5 is second in the list and so sits at 1-2. Its silence makes the command exit with 76
  // although camera 1 was flashed.
  EXPECT_EQ(Run("--simulate=1:2,5:2:mute", {"flash", "--all", imagePath_}).exitCode, 76);
  // The station runs until it is signalled, so it is started as a process of its own. It appends
  // to the same log, and its only camera answers with an error instead of staying silent.
  RunningCli station(CORVANE_CLI_PATH,
                     {"--simulate=6:2:step=0:arrive=100", "--virtual-time", "flash", "--station",
                      "--log", dir_.Path("station.log"), imagePath_});
  // The signal must wait for this line, or the station could end before the camera has arrived and
  // failed.
  ASSERT_TRUE(station.WaitForOutput("(1-1): failed, exit 76: no answer to identity request"))
      << station.Stdout();
  station.Signal(SIGINT);
  // 130 is 128 plus 2, the number of SIGINT.
  EXPECT_EQ(station.Finish().exitCode, 130);

  const std::vector<json> lines = LogLines(dir_);
  ASSERT_EQ(lines.size(), 3u);
  ExpectRecord(lines[0], "flash", "succeeded");
  const std::pair<const char*, const char*> silent[] = {
      {"1-2", "the camera did not answer in time"}, {"1-1", "the camera answered with an error"}};
  for (std::size_t i = 0; i < 2; ++i) {
    const json& line = lines[i + 1];
    SCOPED_TRACE(line.dump());
    EXPECT_EQ(line["command"], "flash");
    EXPECT_EQ(line["outcome"], "failed");
    EXPECT_EQ(line["failure"], "cannot-contact-camera");
    EXPECT_EQ(line["exitCode"], 76);
    EXPECT_EQ(line["portPath"], silent[i].first);
    EXPECT_EQ(line["usbId"], "1209:0001");
    EXPECT_EQ(line["message"], std::string("no answer to identity request: ") + silent[i].second);
    // The device gave no number, so the key is left out altogether; port and USB ids identify it.
    EXPECT_FALSE(line.contains("deviceNumber"));
    EXPECT_EQ(line["imageSha256"], imageSha_);
    EXPECT_EQ(line["time"].get<std::string>().size(), 24u);
  }
}

TEST_F(RunLog, ALogThatCannotBeKeptIsAnErrorOfItsOwn) {
  const CliRun unopenable = RunCli({"--simulate=7:2", "--virtual-time", "flash", "--log",
                                    dir_.Path("no/such/dir.log"), imagePath_});
  EXPECT_EQ(unopenable.exitCode, 73);
  ExpectOneMessage(unopenable, "cannot open the log");
  EXPECT_EQ(unopenable.out, "");  // no camera touched

  Surroundings limited;
  // A limit this small lets the log be opened but leaves no room for a record. The failure
  // therefore comes at the write and has exit code 75, not the 73 of a log that cannot be opened.
  limited.fileSizeLimit = 1;
  const std::string log = dir_.Path("station.log");
  const CliRun full =
      RunCli({"--simulate=7:2", "--virtual-time", "flash", "--log", log, imagePath_}, limited);
  EXPECT_EQ(full.exitCode, 75);
  EXPECT_NE(full.err.find("the log " + log + " could not be written"), std::string::npos)
      << full.err;

  // The log is the image itself. Appending a record would change the file being flashed, so the
  // command is refused as a usage error, and the bytes are compared afterwards.
  const CliRun same =
      RunCli({"--simulate=7:2", "--virtual-time", "flash", "--log", imagePath_, imagePath_});
  EXPECT_EQ(same.exitCode, 64);
  ExpectOneMessage(same, "is a file the command reads or writes");
  EXPECT_EQ(dir_.Read("image.bin"), image_);
}

}  // namespace
}  // namespace corvane::cli::test
