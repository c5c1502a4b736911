// SPDX-License-Identifier: Apache-2.0
// flash --if-different: a camera whose flash holds the image already is read
// and left alone, with an ending of its own in every output; one that
// differs is flashed as usual. Alone, with --wait, --all and --station.
#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_process.h"
#include "scratch_dir.h"

namespace corvane::cli::test {
namespace {

using nlohmann::json;

// Runs corvane-cli against simulated cameras and checks that flash --if-different writes only
// where the flash differs from the image. The fixture makes a sealed image and a near copy, and a
// --simulate specification says which of them a camera holds at the start. Each test then looks
// for the line that announces sending, which tells a write from a mere read, and for the ending
// given in text, JSON, log or table. The station tests also have to stop the process themselves,
// with SIGINT once the awaited output has appeared.
constexpr const char* kSending = "Sending the image to the camera";
constexpr const char* kCurrentEnding = "current: already holds the image, nothing written";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Matches whole lines only, so a line prefixed with "camera 1 (1-1): " is not counted when the
// bare text is asked for.
int Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

std::vector<json> JsonLines(const std::string& text) {
  std::vector<json> lines;
  // With exceptions off, a line that is not JSON becomes a discarded value instead of throwing
  // here.
  for (const std::string& line : Lines(text)) lines.push_back(json::parse(line, nullptr, false));
  return lines;
}

class IfDifferent : public testing::Test {
 protected:
  IfDifferent() {
    std::vector<std::uint8_t> almost = SealedImage(2);
    // Flipping all bits of one byte guarantees a difference, and the size stays the same. As it is
    // the last byte, a comparison that stopped early would take this flash for current.
    almost.back() ^= 0xFF;
    almost_ = dir_.Write("almost.bin", almost);
  }
  // A camera of family 2 whose flash holds `file` before any download.
  static std::string Holding(const std::string& number, const std::string& file) {
    // For camera 7 this gives "7:2:holds=<path>". Callers append further settings with a colon,
    // such as ":arrive=200", and join several cameras with commas.
    return number + ":2:holds=" + file;
  }

  // Must stay declared before image_, whose initializer writes into this directory: members are
  // initialized in order of declaration.
  ScratchDir dir_;
  const std::string image_ = dir_.Write("image.bin", SealedImage(2));
  std::string almost_;
};

TEST_F(IfDifferent, WritesOnlyAFlashThatDiffers) {
  struct Case {
    const char* name;
    std::string camera;
    std::vector<std::string> options;
    std::string verdict;
    // How many times kSending is expected as a whole line: 0 if the flash is left alone, 1 if it
    // is written.
    int downloads;
  };
  const std::string current = "camera 7 (1-1) already holds " + image_ + ": nothing written";
  const std::vector<Case> cases = {
      {"holds the image", Holding("7", image_), {}, current, 0},
      {"waited for", Holding("7", image_) + ":arrive=200", {"--wait=60"}, current, 0},
      {"differs in the last byte",
       Holding("7", almost_),
       {},
       "Update done: " + image_ + " written to camera 7 (1-1) and verified",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = {"--simulate=" + c.camera, "--virtual-time", "flash",
                                          "--if-different"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(image_);
    const CliRun run = RunCli(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.verdict);
    EXPECT_EQ(Count(lines, kSending), c.downloads) << run.out;
    // Expected in each case, since the flash has to be read before either verdict can be reached.
    EXPECT_EQ(Count(lines, "Reading the flash to see whether it holds the image already"), 1)
        << run.out;
  }
}

TEST_F(IfDifferent, JsonAndTheLogTellTheOutcomeCurrent) {
  const CliRun run = RunCli({"--simulate=" + Holding("7", image_), "--virtual-time", "flash",
                             "--if-different", "--json", "--log", dir_.Path("run.log"), image_});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<json> lines = JsonLines(run.out);
  ASSERT_FALSE(lines.empty());
  const std::string message = "camera 7 (1-1) already holds " + image_ + ": nothing written";
  const json& result = lines.back();
  EXPECT_EQ(result["outcome"], "current");
  EXPECT_EQ(result["failure"], "none");
  EXPECT_EQ(result["exitCode"], 0);
  EXPECT_EQ(result["message"], message);
  std::vector<std::string> stages;
  for (const json& line : lines) {
    if (line["event"] == "stage") stages.push_back(line["stage"]);
  }
  // The run ends at the comparison: no later stage follows when nothing is written.
  EXPECT_EQ(stages.back(), "comparing");
  EXPECT_EQ(std::count(stages.begin(), stages.end(), "downloading"), 0);

  const std::vector<std::uint8_t> log = dir_.Read("run.log");
  const std::vector<json> logLines = JsonLines(std::string(log.begin(), log.end()));
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_EQ(logLines[0]["outcome"], "current");
  EXPECT_EQ(logLines[0]["message"], message);
  // The phase must be absent, not present with a time of zero.
  EXPECT_EQ(logLines[0]["phasesMs"].count("downloading"), 0u);
}

// The table's row of a camera: its ending and exit code, the columns after
// the camera's and the port's.
std::string RowOf(const std::string& out, const std::string& camera) {
  for (const std::string& line : Lines(out)) {
    // The space after the number keeps camera "1" from matching a row for "10". The length check
    // leaves at least one character after column 26.
    if (line.size() > 26 && line.rfind(camera + " ", 0) == 0) {
      const std::string rest = line.substr(26);
      // The ending fills 56 columns, 26 to 81, and its padding is trimmed; column 82 separates it
      // from the exit code at 83. A blank ending gives npos, which plus 1 wraps to 0 and so yields
      // an empty string.
      return rest.substr(0, rest.find_last_not_of(' ', 55) + 1) + " | " + line.substr(83);
    }
  }
  return "no row";
}

TEST_F(IfDifferent, AllWritesOnlyTheCamerasThatDiffer) {
  const std::string cameras = "--simulate=" + Holding("1", image_) + "," + Holding("2", almost_);
  const CliRun run =
      RunCli({cameras, "--virtual-time", "flash", "--all", "--if-different", image_});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ(RowOf(run.out, "1"), std::string(kCurrentEnding) + " | 0") << run.out;
  EXPECT_EQ(RowOf(run.out, "2"), "verified | 0") << run.out;
  const std::vector<std::string> lines = Lines(run.out);
  EXPECT_EQ(
      Count(lines, "camera 1 (1-1): the camera already holds " + image_ + ": nothing written"), 1)
      << run.out;
  EXPECT_EQ(Count(lines, "camera 1 (1-1): " + std::string(kSending)), 0) << run.out;
  EXPECT_EQ(Count(lines, "camera 2 (1-2): " + std::string(kSending)), 1) << run.out;

  // This local hides the json alias, hence the full nlohmann::json below.
  const CliRun json =
      RunCli({cameras, "--virtual-time", "flash", "--all", "--if-different", "--json", image_});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const nlohmann::json summary = JsonLines(json.out).back();
  // One written camera and one current camera sum up as "verified"; "current" shows only in the
  // first camera's own entry.
  EXPECT_EQ(summary["outcome"], "verified");
  ASSERT_EQ(summary["cameras"].size(), 2u);
  EXPECT_EQ(summary["cameras"][0]["outcome"], "current");
  EXPECT_EQ(summary["cameras"][1]["outcome"], "verified");
}

TEST_F(IfDifferent, TheStationCountsACurrentCameraAsDoneWhileItStays) {
  // The second camera arrives after the first one's verdict: the station
  // goes on serving, and the first camera, still attached, is not run again.
  RunningCli cli(
      CORVANE_CLI_PATH,
      {"--simulate=" + Holding("1", image_) + "," + Holding("2", almost_) + ":arrive=300",
       "--virtual-time", "flash", "--station", "--if-different", image_});
  // Both elements must be std::string for the list's type to be deduced, so the second literal is
  // wrapped explicitly.
  for (const std::string& line : {"camera 1 (1-1): " + std::string(kCurrentEnding),
                                  std::string("camera 2 (1-2): verified")}) {
    // The newline makes the wait last until the whole line is out, with nothing after the ending.
    EXPECT_TRUE(cli.WaitForOutput(line + "\n")) << line << " not in\n" << cli.Stdout();
  }
  cli.Signal(SIGINT);
  const CliRun run = cli.Finish();
  // 130 is the usual 128 plus signal number, SIGINT being 2, although both cameras ended well.
  EXPECT_EQ(run.exitCode, 130) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  // Exactly one ending, though the camera stayed attached while the second was served; a rerun
  // would print another.
  EXPECT_EQ(Count(lines, "camera 1 (1-1): " + std::string(kCurrentEnding)), 1) << run.out;
  EXPECT_EQ(Count(lines, "camera 1 (1-1): " + std::string(kSending)), 0) << run.out;
  EXPECT_EQ(Count(lines, "camera 2 (1-2): " + std::string(kSending)), 1) << run.out;
}

TEST_F(IfDifferent, TheStationsResultLineSaysCurrent) {
  RunningCli cli(CORVANE_CLI_PATH, {"--simulate=" + Holding("1", image_), "--virtual-time", "flash",
                                    "--station", "--if-different", "--json", image_});
  ASSERT_TRUE(cli.WaitForOutput("\"event\":\"result\"")) << cli.Stdout();
  cli.Signal(SIGINT);
  json result;
  for (const json& line : JsonLines(cli.Finish().out)) {
    // Keeps the last result line. If there were none, result would stay null and the expectations
    // below would fail.
    if (line["event"] == "result") result = line;
  }
  EXPECT_EQ(result["outcome"], "current");
  EXPECT_EQ(result["exitCode"], 0);
  // The station's message is the short ending, not the sentence naming camera and file that a
  // single flash reports.
  EXPECT_EQ(result["message"], kCurrentEnding);
}

}  // namespace
}  // namespace corvane::cli::test
