// SPDX-License-Identifier: Apache-2.0
// flash on virtual cameras: the run's lines, the choice of camera, and the
// exit code and stderr text of each way a run ends. What the sequence itself
// does at each failure is the flash tests' subject; here it is what the
// command line makes of it.
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_process.h"
#include "expect_message.h"
#include "scratch_dir.h"

namespace corvane::cli::test {
namespace {

// The order and wording are what a complete run prints, and the tests rely on both. Indexes 4, 5
// and 6 are the stages that report percentages, and the table of endings names its last stage by
// index, so a stage put in the middle shifts every index after it. The table keeps c_str()
// pointers into these strings, which stay valid because the vector is const.
const std::vector<std::string> kStages = {
    "Opening the image file",
    "Reading the image file",
    "Checking the image's family marker and checksum",
    "Asking the camera for its family",
    "Sending the image to the camera",
    "Waiting while the camera programs its flash (do not unplug it)",
    "Reading the flash back and comparing it with the image",
    "Verified: the flash reads back as the image",
};

// std::getline drops the newline and yields no extra empty line for a final one, so "a\nb\n" gives
// two lines. Text without a final newline still yields its last part, and empty text gives an
// empty vector, on which callers must not call back().
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// True for digits followed by a single closing percent sign and nothing else. In "45%" the first
// character that is no digit is at index 2, which is size - 1. The size test comes first, which
// keeps back() off an empty line and refuses a bare "%". A bar such as "[####] 45%" fails at index
// 0.
bool IsPercentage(const std::string& line) {
  return line.size() >= 2 && line.back() == '%' &&
         line.find_first_not_of("0123456789") == line.size() - 1;
}

class Flash : public testing::Test {
 protected:
  // Declared before image2_, whose initializer writes into this directory: members are initialized
  // in the order of their declaration.
  ScratchDir dir_;
  const std::string image2_ = dir_.Write("family2.bin", SealedImage(2));
};

TEST_F(Flash, ShowsStagesAndPercentagesThenTheVerdict) {
  // Small steps make the download and the read-back long enough to report.
  const CliRun run = RunCli({"--simulate=7:2:step=64", "--virtual-time", "flash", image2_});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");

  // The output is taken apart into stage lines and the numbers printed under each, so the order of
  // the stages and the course of each phase can be checked separately.
  std::vector<std::string> stages;
  std::map<std::string, std::vector<int>> percentages;  // by the stage they follow
  const auto lines = Lines(run.out);
  for (const std::string& line : lines) {
    if (IsPercentage(line)) {
      // A percentage belongs to the last stage line read. This needs a stage line before the first
      // percentage, since back() on an empty vector is undefined.
      percentages[stages.back()].push_back(std::stoi(line));
    } else if (line != lines.back()) {
      // The last line is the verdict, not a stage. It is left out here and compared on its own at
      // the end.
      stages.push_back(line);
    }
  }
  EXPECT_EQ(stages, kStages);
  // The download, the programming and the read-back, each up to 100%.
  for (const std::string& phase : {kStages[4], kStages[5], kStages[6]}) {
    SCOPED_TRACE(phase);
    const std::vector<int>& phasePercentages = percentages[phase];
    // More than two figures show that progress was reported along the way and not just at the
    // start and the end. Being an ASSERT, it also keeps back() below off an empty vector.
    ASSERT_GT(phasePercentages.size(), 2u);
    // std::is_sorted accepts equal neighbours, so a figure may be repeated but may not fall.
    EXPECT_TRUE(std::is_sorted(phasePercentages.begin(), phasePercentages.end()));
    EXPECT_EQ(phasePercentages.back(), 100);
  }
  // The loop above looked up its three phases with operator[], which adds a missing key. A size of
  // three therefore means that no other stage had a percentage under it.
  EXPECT_EQ(percentages.size(), 3u);
  EXPECT_EQ(lines.back(), "Update done: " + image2_ + " written to camera 7 (1-1) and verified");
}

// A faulty camera may answer up to 255 per cent: every JSON view shows at
// most 100, and says beside it what the camera answered.
TEST_F(Flash, JsonProgressStopsAt100AndTellsWhatTheCameraAnswered) {
  // The same camera serves all three commands, so each JSON view is held to the same figures: 100
  // shown, 255 told beside it.
  const std::string camera = "--simulate=7:2:done=255";
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    bool station;  // ended by Ctrl-C once its camera's result is out
  } cases[] = {
      {"flash", {camera, "--virtual-time", "flash", "--json", image2_}, false},
      {"flash --all", {camera, "--virtual-time", "flash", "--all", "--json", image2_}, false},
      {"flash --station",
       {camera, "--virtual-time", "flash", "--station", "--json", image2_},
       true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    std::string out;
    if (test.station) {
      // The station is ended by a signal, so it cannot go through RunCli like the others. The
      // order matters: the result event must be out before SIGINT, or the run could be stopped
      // before its programming events are complete. Finish then hands over the whole output.
      RunningCli cli(CORVANE_CLI_PATH, test.arguments);
      ASSERT_TRUE(cli.WaitForOutput(R"("event":"result")")) << cli.Stdout();
      cli.Signal(SIGINT);
      out = cli.Finish().out;
    } else {
      out = RunCli(test.arguments).out;
    }
    std::vector<nlohmann::json> programming;
    for (const std::string& line : Lines(out)) {
      const nlohmann::json event = nlohmann::json::parse(line);
      // value() with a default lets events that have no phase pass by, where at() would throw.
      if (event.value("phase", "") == "programming") programming.push_back(event);
    }
    // Without this an output with no programming event would pass the loop unchecked and then call
    // back() on an empty vector.
    ASSERT_FALSE(programming.empty()) << out;
    for (std::size_t i = 0; i < programming.size(); ++i) {
      // Only the last programming event carries the answer above 100, so cameraPercent must be
      // there and in none before it. With three events, i = 2 gives last as true, and i = 0 and 1
      // must lack the field.
      const bool last = i + 1 == programming.size();
      EXPECT_LE(programming[i].at("percent"), 100) << programming[i].dump();
      EXPECT_EQ(programming[i].contains("cameraPercent"), last) << programming[i].dump();
    }
    EXPECT_EQ(programming.back().at("percent"), 100);
    // The default of 0 turns a missing field into a failed comparison instead of an exception.
    EXPECT_EQ(programming.back().value("cameraPercent", 0), 255);
  }
}

TEST_F(Flash, QuietShowsOnlyTheVerdict) {
  // The option stands after the command name here and before it in the second run, so both places
  // are covered.
  const CliRun run = RunCli({"--simulate=7:2", "--virtual-time", "flash", "-q", image2_});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Update done: " + image2_ + " written to camera 7 (1-1) and verified\n");
  // The camera is of family 0 and the image of family 2. Quiet leaves stdout empty on a failure,
  // while the message and its hint still go to stderr.
  const CliRun failed = RunCli({"--simulate=7:0", "--virtual-time", "-q", "flash", image2_});
  EXPECT_EQ(failed.exitCode, 65);
  EXPECT_EQ(failed.out, "");
  ExpectFailureAndHint(failed, "is built for another camera family than camera 7 (1-1)'s",
                       "nothing was written");
}

TEST_F(Flash, VerboseTellsTheKitsEventsThenEveryTransfer) {
  const CliRun events = RunCli({"--simulate=7:2", "--virtual-time", "flash", "-v", image2_});
  ASSERT_EQ(events.exitCode, 0) << events.err;
  EXPECT_NE(events.err.find("get device information -> done"), std::string::npos) << events.err;
  // One -v stops at the kit's events. The transfers must be absent here, or the second run's check
  // would not show that -vv adds anything.
  EXPECT_EQ(events.err.find("bulk OUT"), std::string::npos) << events.err;
  const CliRun transfers = RunCli({"--simulate=7:2", "--virtual-time", "-vv", "flash", image2_});
  ASSERT_EQ(transfers.exitCode, 0) << transfers.err;
  EXPECT_NE(transfers.err.find("bulk OUT ep 0x"), std::string::npos) << transfers.err;
}

TEST_F(Flash, DrawsABarOnATerminal) {
  const CliRun run = RunCliOnTerminal({"--simulate=7:2", "--virtual-time", "flash", image2_});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // The carriage return takes the cursor back to the start of the line, so each drawing of the bar
  // replaces the one before.
  EXPECT_NE(run.out.find("\r[####"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("########] 100%"), std::string::npos) << run.out;
  // On a terminal the bar takes the place of the percentage lines. Lines splits at newlines alone,
  // so redraws joined by carriage returns count as one line here.
  for (const std::string& line : Lines(run.out)) EXPECT_FALSE(IsPercentage(line)) << line;
}

// The bar's time left runs on the program's clock: virtual time gives a
// virtual camera's programming the same figures on every run.
TEST_F(Flash, BarTellsTheTimeLeftOnTheProgramsClock) {
  const CliRun run = RunCliOnTerminal({"--simulate=7:2", "--virtual-time", "flash", image2_});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("%  0:02 left"), std::string::npos) << run.out;
}

// One row of the table below. The pointers decide which checks run: a hint needs a message beside
// it, and a row with neither expects an empty stderr.
struct Ending {
  const char* name;
  // The complete --simulate option, passed as the first argument.
  std::string cameras;
  std::vector<std::string> device;  // the --device option, if any
  std::string image;                // a file name in the scratch directory
  int exitCode;
  const char* message;    // on stderr; nullptr for a verified update
  const char* hint;       // on the line after it; nullptr for a failure without a run
  const char* lastStage;  // the last line on stdout; nullptr for none
};

TEST_F(Flash, EachEndingHasItsExitCodeAndMessage) {
  auto wrongChecksum = SealedImage(2);
  // Turning over one byte after the image was sealed makes its contents disagree with its
  // checksum. The marker is still found, as the expected message complains of the checksum alone.
  wrongChecksum[0] ^= 0xFF;
  dir_.Write("wrong-checksum.bin", wrongChecksum);
  dir_.Write("no-marker.bin", std::vector<std::uint8_t>(100, 0x11));
  dir_.Write("empty.bin", {});

  // Each row is a run of its own. Where a failure shows need not be where its cause lies: a camera
  // that leaves while programming is reported at the read-back, so that row ends at kStages[6] and
  // not at kStages[5].
  const Ending cases[] = {
      // Which camera: --device, or the only one.
      {"several without --device",
       "--simulate",
       {},
       "family2.bin",
       64,
       "several cameras are attached (1, 2, 3); choose one with --device",
       nullptr,
       nullptr},
      {"none attached",
       "--simulate=none",
       {},
       "family2.bin",
       69,
       "no camera is attached",
       nullptr,
       nullptr},
      {"absent device",
       "--simulate",
       {"--device", "9"},
       "family2.bin",
       68,
       "no camera with deviceNumber 9 is attached (attached: 1, 2, 3)",
       nullptr,
       nullptr},
      {"device that is no number",
       "--simulate",
       {"--device", "3x"},
       "family2.bin",
       64,
       "--device \"3x\" is not a deviceNumber",
       nullptr,
       nullptr},
      {"one of several",
       "--simulate",
       {"--device", "3"},
       "family2.bin",
       0,
       nullptr,
       nullptr,
       kStages.back().c_str()},
      {"listed as -1",
       "--simulate=4294967295:2",
       {"--device=-1"},
       "family2.bin",
       0,
       nullptr,
       nullptr,
       kStages.back().c_str()},
      // How the sequence ended: what failed and why, then what to do next.
      {"no file",
       "--simulate=7:2",
       {},
       "",
       64,
       "no image file was given",
       "name the image file: `corvane-cli flash FILE`",
       nullptr},
      {"missing file",
       "--simulate=7:2",
       {},
       "missing.bin",
       66,
       "missing.bin: No such file or directory",
       "check the path",
       nullptr},
      {"empty file",
       "--simulate=7:2",
       {},
       "empty.bin",
       65,
       "empty.bin is empty",
       "check that the copy is complete",
       kStages[0].c_str()},
      {"no marker",
       "--simulate=7:2",
       {},
       "no-marker.bin",
       65,
       "no-marker.bin is not a firmware image: it has no camera family marker",
       "choose the image built for the camera",
       kStages[2].c_str()},
      {"wrong checksum",
       "--simulate=7:2",
       {},
       "wrong-checksum.bin",
       65,
       "wrong-checksum.bin is damaged: its checksum does not hold",
       "get a good copy of the image",
       kStages[2].c_str()},
      {"camera of another family",
       "--simulate=7:0",
       {},
       "family2.bin",
       65,
       "family2.bin is built for another camera family than camera 7 (1-1)'s",
       "nothing was written; `corvane-cli list` shows the camera's family",
       kStages[3].c_str()},
      {"camera gone before its family query",
       "--simulate=7:2:leave=info",
       {},
       "family2.bin",
       76,
       "camera 7 (1-1) did not tell its family: the camera left the bus",
       "nothing was written; check the cable",
       kStages[3].c_str()},
      {"download refused",
       "--simulate=7:2:refuse",
       {},
       "family2.bin",
       76,
       "the download to camera 7 (1-1) failed: the camera answered with an error",
       "it answered the download with an error; the likely causes, most likely first:",
       kStages[4].c_str()},
      {"image beyond the flash capacity",
       "--simulate=7:2:cap=100",
       {},
       "family2.bin",
       76,
       "the download to camera 7 (1-1) failed: the camera answered with an error",
       "it answered the download with an error; the likely causes, most likely first:",
       kStages[4].c_str()},
      {"camera gone during the download",
       "--simulate=7:2:leave=download",
       {},
       "family2.bin",
       76,
       "the download to camera 7 (1-1) failed: the camera left the bus",
       "the camera was not updated; check the cable",
       kStages[4].c_str()},
      {"camera gone while programming",
       "--simulate=7:2:leave=status",
       {},
       "family2.bin",
       76,
       "camera 7 (1-1) did not send its flash back: the camera left the bus",
       "the camera may hold an unfinished image",
       kStages[6].c_str()},
  };
  for (const Ending& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = {c.cameras, "--virtual-time", "flash"};
    arguments.insert(arguments.end(), c.device.begin(), c.device.end());
    // The row without a file passes an empty argument and not a path into the scratch directory,
    // so the command still receives a FILE argument, one with no text.
    arguments.push_back(c.image.empty() ? "" : dir_.Path(c.image));
    const CliRun run = RunCli(arguments);

    EXPECT_EQ(run.exitCode, c.exitCode);
    // A hint asks for the failure line and the line after it, a message alone for exactly one
    // message, and neither for silence on stderr. The hint is tested first because rows that have
    // one also have a message.
    if (c.hint) {
      ExpectFailureAndHint(run, c.message, c.hint);
    } else if (c.message) {
      ExpectOneMessage(run, c.message);
    } else {
      EXPECT_EQ(run.err, "");
    }
    // The stage lines, without the progress between them.
    std::vector<std::string> lines;
    for (const std::string& line : Lines(run.out)) {
      if (!IsPercentage(line)) lines.push_back(line);
    }
    // A run refused before its first stage must leave stdout wholly empty, so the raw output is
    // compared and not the filtered lines.
    if (!c.lastStage) {
      EXPECT_EQ(run.out, "");
    } else if (c.exitCode == 0) {
      ASSERT_GE(lines.size(), 2u);
      // A verified run prints its verdict on stdout after the last stage, which puts that stage
      // second from the end. A failed run tells its verdict on stderr, so there the stage itself
      // is the last line.
      EXPECT_EQ(lines[lines.size() - 2], c.lastStage);
    } else {
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.back(), c.lastStage);
    }
  }
}

TEST_F(Flash, ReadBackDifferenceTellsWhereAndWhat) {
  // Built again in memory to know the byte at offset 300. This relies on SealedImage giving the
  // same bytes for the same family as it gave for the file.
  const auto image = SealedImage(2);
  const CliRun run = RunCli({"--simulate=7:2:flip=300", "--virtual-time", "flash", image2_});
  EXPECT_EQ(run.exitCode, 74);
  char difference[96];
  // The camera hands back the byte at 300 with all its bits turned over. The ~ operator works on
  // an int, so the cast cuts the result back to eight bits: 0x6c would become 0xffffff93 without
  // it and is 0x93 with it. The text is 65 characters long and fits the buffer.
  std::snprintf(difference, sizeof difference,
                "first difference at offset 300 (0x12c): expected 0x%02x, found 0x%02x", image[300],
                static_cast<std::uint8_t>(~image[300]));
  // The whole of stderr is compared, so the wording, the program's prefix on both lines and the
  // final newline are all fixed here.
  EXPECT_EQ(run.err, "corvane-cli: the flash of camera 7 (1-1) does not read back as " + image2_ +
                         ": " + difference +
                         "\ncorvane-cli: hint: run the flash again; when the same offset differs "
                         "again, the camera's flash is faulty\n");
}

}  // namespace
}  // namespace corvane::cli::test
