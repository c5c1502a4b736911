// SPDX-License-Identifier: Apache-2.0
// flash --wait: the camera to flash plugged in while the command waits (the
// virtual cameras arrive on their scripted times), the time running out, a
// camera of another family passed over, and Ctrl-C while waiting.
#include <gtest/gtest.h>

#include <csignal>
#include <nlohmann/json.hpp>

#include "cli_process.h"
#include "expect_message.h"
#include "scratch_dir.h"

namespace corvane::cli::test {
namespace {

// Runs flash --wait with cameras that are attached from the start, arrive later or never come, and
// checks what is printed and how the run ends. The fixture's Flash helper puts the camera script,
// the options and a family 2 image into one command line on virtual time, and the arrival,
// time-out and JSON tests go through it. The refusal and signal tests build their own command
// lines without virtual time. Most checks look for pieces of text in the output, with At giving
// the position or npos.
constexpr const char* kSucceeded = "Update done: ";
// Only the start of the line: with a limit, " (at most 60 s)" follows. The row with a bare --wait
// adds "\n" to show that no limit is printed.
constexpr const char* kWaiting = "Waiting for a camera of family 2 to be plugged in";

// Where `text` starts in `out`; npos when it is not there.
std::size_t At(const std::string& out, const std::string& text) {
  return out.find(text);
}

class FlashWait : public testing::Test {
 protected:
  // The late cameras arrive after a second or more: long after the command
  // has looked at the cameras attached at its start.
  CliRun Flash(const std::string& cameras, std::vector<std::string> options) const {
    std::vector<std::string> arguments = {"--simulate=" + cameras, "--virtual-time", "flash"};
    // The options go between the command and the image, so a row can hold several, such as
    // --device with its number and then --wait.
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(image_);
    return RunCli(arguments);
  }

  ScratchDir dir_;
  // Declared after dir_ because its initializer writes the file through it.
  const std::string image_ = dir_.Write("family2.bin", SealedImage(2));
};

struct Arrival {
  const char* name;
  const char* cameras;
  std::vector<std::string> options;
  std::vector<std::string> linesInOrder;  // each after the one before it
  // Rows that leave this out expect a wait; the row whose camera is already attached sets it to
  // false.
  bool waits = true;
};

TEST_F(FlashWait, FlashesTheCameraThatArrivesAndPassesOverOthers) {
  const std::vector<Arrival> cases = {
      {"a camera of the family arrives",
       "6:2:arrive=1000",
       {"--wait=60"},
       {"Waiting for a camera of family 2 to be plugged in (at most 60 s)", kSucceeded}},
      {"one of another family arrives first",
       "5:0:arrive=1000,6:2:arrive=2000",
       {"--wait"},
       {std::string(kWaiting) + "\n", "camera 5 (1-1) is of family 0, not 2: not flashed",
        kSucceeded}},
      {"one of another family is there from the start",
       "5:1,6:2:arrive=1500",
       {"--wait=60"},
       {"camera 5 (1-1) is of family 1, not 2: not flashed", kWaiting, kSucceeded}},
      {"the camera --device names arrives",
       "6:2,7:2:arrive=1500",
       {"--device", "7", "--wait=60"},
       {"Waiting for camera 7 to be plugged in (at most 60 s)", kSucceeded}},
      {"the camera is there: no wait",
       "5:0,6:2",
       {"--wait=60"},
       {"camera 5 (1-1) is of family 0", kSucceeded},
       false},
  };
  for (const Arrival& arrival : cases) {
    SCOPED_TRACE(arrival.name);
    const CliRun run = Flash(arrival.cameras, arrival.options);
    EXPECT_EQ(run.exitCode, 0) << run.err << run.out;
    // Each search starts behind the previous match, so the texts must appear in the listed order
    // without overlapping, while other output may stand between them.
    std::size_t from = 0;
    for (const std::string& line : arrival.linesInOrder) {
      const std::size_t at = run.out.find(line, from);
      // Has to end the test on a miss: adding to npos would wrap round and give the next search a
      // meaningless start.
      ASSERT_NE(at, std::string::npos) << "\"" << line << "\" after " << from << " in\n" << run.out;
      from = at + line.size();
    }
    // The stage line "Waiting while the camera programs its flash" does not count, as it lacks
    // "Waiting for".
    const bool waited = At(run.out, "Waiting for") != std::string::npos;
    EXPECT_EQ(waited, arrival.waits) << run.out;
  }
}

struct TimeUp {
  const char* name;
  const char* cameras;
  std::vector<std::string> options;
  const char* message;
  const char* out;  // a line the wait printed
};

TEST_F(FlashWait, EndsWithItsOwnCodeWhenTheTimeIsUp) {
  // In the second row camera 8 arrives at 200 ms, within the 2 s limit, and is passed over; an
  // unsuitable arrival does not end the wait.
  const std::vector<TimeUp> cases = {
      {"no camera at all",
       "none",
       {"--wait=1"},
       "no camera of family 2 was plugged in within 1 s; nothing was written",
       "Waiting for a camera of family 2 to be plugged in (at most 1 s)"},
      {"only cameras of other families",
       "5:0,8:1:arrive=200",
       {"--wait=2"},
       "no camera of family 2 was plugged in within 2 s",
       "camera 8 (1-2) is of family 1, not 2"},
      {"not the camera --device names",
       "6:2",
       {"--device=7", "--wait=1"},
       "camera 7 was not plugged in within 1 s; nothing was written",
       "Waiting for camera 7"},
  };
  for (const TimeUp& timeUp : cases) {
    SCOPED_TRACE(timeUp.name);
    const CliRun run = Flash(timeUp.cameras, timeUp.options);
    // Running out of time has a code apart from the 69 and 68 that flash gives without --wait for
    // no camera and for an absent one.
    EXPECT_EQ(run.exitCode, 78) << run.err << run.out;
    ExpectOneMessage(run, timeUp.message);
    EXPECT_NE(At(run.out, timeUp.out), std::string::npos) << run.out;
    // The stage line of the download must be missing, which shows that the sequence never got as
    // far as sending.
    EXPECT_EQ(At(run.out, "Sending the image"), std::string::npos) << run.out;
  }
}

// No camera is attached in these runs, so a command that put off its checks would begin to wait. A
// bad image, a bad number of seconds and --all together with --wait must each be refused first.
TEST_F(FlashWait, RefusesWithoutWaiting) {
  const std::string unfit = dir_.Write("unsealed.bin", UnsealedImage(2));
  struct Refusal {
    std::vector<std::string> arguments;
    int exitCode;
    const char* message;
  };
  const std::vector<Refusal> cases = {
      {{"--simulate=none", "flash", "--wait=60", unfit}, 65, "image with a wrong checksum"},
      {{"--simulate=none", "flash", "--wait=soon", image_}, 64, "--wait=soon is no number"},
      {{"--simulate=none", "flash", "--wait=-1", image_}, 64, "--wait=-1 is no number"},
      {{"--simulate=none", "flash", "--all", "--wait=60", image_}, 64, "excludes"},
  };
  for (const Refusal& refusal : cases) {
    // Each row needs at least four arguments for this index.
    SCOPED_TRACE(refusal.arguments[3]);
    const CliRun run = RunCli(refusal.arguments);
    EXPECT_EQ(run.exitCode, refusal.exitCode) << run.err;
    EXPECT_NE(At(run.err, refusal.message), std::string::npos) << run.err;
    EXPECT_EQ(At(run.out, "Waiting for"), std::string::npos) << run.out;
  }
}

TEST_F(FlashWait, SaysInJsonWhatItWaitsFor) {
  const CliRun run = Flash("5:0:arrive=1000,6:2:arrive=2000", {"--json", "--wait=60"});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  std::vector<nlohmann::json> events;
  std::istringstream lines(run.out);
  // Every line must be a JSON document of its own; parse throws on anything else, which fails the
  // test.
  for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
  // The checks below read the first two events and the last, so there must be three for these to
  // be different ones.
  ASSERT_GE(events.size(), 3u) << run.out;
  EXPECT_EQ(events[0], nlohmann::json({{"event", "waiting"}, {"family", 2}, {"seconds", 60}}));
  EXPECT_EQ(
      events[1],
      nlohmann::json(
          {{"event", "passed-over"}, {"deviceNumber", 5}, {"family", 0}, {"portPath", "1-1"}}));
  EXPECT_EQ(events.back()["outcome"], "verified") << run.out;
}

TEST_F(FlashWait, CtrlCWhileWaitingEndsAtOnceWithNothingWritten) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    // With neither a camera nor a time limit, the signal is what ends this run.
    RunningCli cli(CORVANE_CLI_PATH, {"--simulate=none", "flash", "--wait", image_});
    // The signal may be sent only once the waiting line is out; sent earlier, it could reach the
    // program before its wait.
    ASSERT_TRUE(cli.WaitForOutput(kWaiting));
    cli.Signal(signal);
    const CliRun run = cli.Finish();
    // The shell's convention for a program ended by a signal: 130 for SIGINT (2) and 143 for
    // SIGTERM (15).
    EXPECT_EQ(run.exitCode, 128 + signal);
    EXPECT_NE(At(run.err, "nothing was written to the camera"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace corvane::cli::test
