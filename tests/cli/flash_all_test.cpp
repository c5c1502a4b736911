// SPDX-License-Identifier: Apache-2.0
// flash --all on several virtual cameras at once: which cameras are flashed,
// each camera's own lines, the summary table and the exit code of the worst
// ending. Under the thread sanitizer these runs also check the threads.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli_process.h"
#include "scratch_dir.h"

namespace corvane::cli::test {
namespace {

// Runs flash --all against scripted virtual cameras and checks what it printed and the exit code
// it ended with. The cameras' runs print side by side, so a camera's own lines are found by their
// tag or deviceNumber, not by their place in the whole output. The text tests go through one path:
// captured output is split into lines, then read either as the closing table, keyed by camera, or
// as one camera's tagged lines. The JSON test parses each line and groups the events by
// deviceNumber instead. The fixture gives each test a scratch directory with a sealed image of
// family 2 in it.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  // A final newline adds no empty entry, and empty text gives an empty vector, so the size of the
  // result is the number of printed lines.
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// One row of the table as text. The exit column stays a string because a skipped camera shows "-"
// there instead of a number.
struct SummaryRow {
  std::string ending;
  std::string exit;
  std::string port;
};

// The table's rows by deviceNumber (or "? PORT"), from the lines after its heading: the
// columns camera, port, ending and exit.
std::map<std::string, SummaryRow> Summary(const std::string& out) {
  std::map<std::string, SummaryRow> rows;
  bool inTable = false;
  for (const std::string& line : Lines(out)) {
    // A camera's tagged lines begin with "camera " too, so the heading is known only by also
    // having the ending column's title.
    if (line.rfind("camera ", 0) == 0 && line.find(" ending ") != std::string::npos) {
      // The space found at 12 puts the port column at 13, the offset the slicing below relies on.
      EXPECT_EQ(line.find(" port "), 12u) << line;
      // Lines of 83 characters or fewer are passed over without ending the table. The length check
      // also keeps substr(83) within the line and leaves at least one character for the exit
      // column.
      inTable = true;
    } else if (inTable && line.size() > 83) {
      const auto column = [&line](std::size_t from, std::size_t width) {
        const std::string text = line.substr(from, width);
        // For an all-blank column find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // result is an empty string.
        return text.substr(0, text.find_last_not_of(' ') + 1);
      };
      // A device that did not answer has no deviceNumber: "? PORT".
      std::string camera = column(0, 12);
      // The port makes the key unique: two silent devices would otherwise share the key "?" and
      // one row would overwrite the other.
      if (camera == "?") camera += " " + column(13, 12);
      // Columns are one space apart: camera 0-11, port 13-24, ending 26-81, exit from 83 to the
      // end of the line.
      rows[camera] = {column(26, 56), line.substr(83), column(13, 12)};
    }
  }
  return rows;
}

// The lines one camera's run printed, without the tag: each names the
// camera and where it sits, the Nth camera of --simulate's list at 1-N.
std::vector<std::string> LinesOf(const std::string& out, const std::string& camera,
                                 const std::string& port) {
  std::vector<std::string> lines;
  // The " (" after the number keeps camera 1 from matching camera 10. A line with the right number
  // but another port does not match either, so a wrong port shows up as missing lines.
  const std::string tag = "camera " + camera + " (" + port + "): ";
  for (const std::string& line : Lines(out)) {
    if (line.rfind(tag, 0) == 0) lines.push_back(line.substr(tag.size()));
  }
  return lines;
}

// Compares whole lines, so text that is only part of a longer line does not count.
bool Has(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

class FlashAll : public testing::Test {
 protected:
  CliRun Run(const std::string& cameras) const {
    return RunCli({"--simulate=" + cameras, "--virtual-time", "flash", "--all", image_});
  }

  // Must stay declared before image_, whose initializer writes into this directory; members are
  // initialized in the order of declaration.
  ScratchDir dir_;
  const std::string image_ = dir_.Write("family2.bin", SealedImage(2));
};

TEST_F(FlashAll, FlashesOnlyTheCamerasOfTheImagesFamily) {
  // Cameras 1 and 3 are of the image's family, 2 and 4 are not. Camera 3 names its own port, yet
  // camera 4 still sits at 1-4, as its place in the list counts. Skipped cameras leave the exit
  // code at 0.
  const CliRun run = Run("1:2,2:0,3:2:prog=9000:port=2-1.4,4:1");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
  EXPECT_EQ(run.err, "");

  const auto summary = Summary(run.out);
  // Stops here when a row is missing, before the at() calls below would throw.
  ASSERT_EQ(summary.size(), 4u) << run.out;
  const std::map<std::string, std::string> ports = {
      {"1", "1-1"}, {"2", "1-2"}, {"3", "2-1.4"}, {"4", "1-4"}};
  for (const auto& [camera, port] : ports) EXPECT_EQ(summary.at(camera).port, port) << camera;
  for (const char* camera : {"1", "3"}) {
    EXPECT_EQ(summary.at(camera).ending, "verified");
    EXPECT_EQ(summary.at(camera).exit, "0");
    const auto lines = LinesOf(run.out, camera, ports.at(camera));
    EXPECT_TRUE(Has(lines, "Sending the image to the camera")) << run.out;
    // Whether a percentage shows is up to the threads: the virtual clock is
    // shared, so one camera's pauses may finish another's programming.
    EXPECT_EQ(lines.back(), "Update done: " + image_ + " written to the camera and verified");
  }
  for (const char* camera : {"2", "4"}) {
    EXPECT_EQ(summary.at(camera).ending, "skipped: of another family than the image");
    EXPECT_EQ(summary.at(camera).exit, "-");
    // Comparing the complete list also shows that nothing was sent: the run ends right after the
    // family is known.
    EXPECT_EQ(
        LinesOf(run.out, camera, ports.at(camera)),
        (std::vector<std::string>{"Asking the camera for its family", "image of another family"}));
  }
  // The file is loaded and checked once, for all of them.
  const auto lines = Lines(run.out);
  EXPECT_EQ(
      std::count(lines.begin(), lines.end(), "Checking the image's family marker and checksum"), 1);
}

// What a camera's row of the table is expected to say.
struct Ending {
  std::string ending;
  std::string exit;
};

// One scripted set of cameras with everything its run should leave behind. The summary's keys are
// those of the parsed table, "? 1-2" for a silent device at 1-2.
struct Mix {
  const char* name;
  std::string cameras;
  int exitCode;
  std::map<std::string, Ending> summary;
  std::vector<std::string> errors;  // stderr lines after the program's name
};

// The worst ending is not the highest number: with camera 7 ending in 76 and camera 9 in 74, the
// command exits with 74, since a flash that differs outweighs a camera that could not be finished.
TEST_F(FlashAll, AFailingCameraDoesNotStopTheOthersAndTheWorstEndingDecides) {
  const Mix cases[] = {
      {"one fails mid-download",
       "1:2,5:2:refuse,6:2",
       76,
       {{"1", {"verified", "0"}}, {"5", {"download failed", "76"}}, {"6", {"verified", "0"}}},
       {"camera 5 (1-2): the download to the camera failed: the camera answered with an error",
        "camera 5 (1-2): hint: the camera was not updated"}},
      {"one unplugged during its wait",
       "1:2,7:2:leave=status,8:2",
       76,
       {{"1", {"verified", "0"}}, {"7", {"read-back failed", "76"}}, {"8", {"verified", "0"}}},
       {"camera 7 (1-2): the camera did not send its flash back: the camera left the bus",
        "camera 7 (1-2): hint: the camera may hold an unfinished image"}},
      {"a wrong flash outweighs a camera gone",
       "1:2,7:2:leave=download,9:2:flip=3",
       74,
       {{"1", {"verified", "0"}},
        {"7", {"download failed", "76"}},
        {"9", {"flash differs from image", "74"}}},
       {"camera 7 (1-2): the download to the camera failed: the camera left the bus",
        "camera 7 (1-2): hint: the camera was not updated; check the cable",
        "camera 9 (1-3): the flash of the camera does not read back as " + image_ +
            ": first difference at offset 3 (0x3)",
        "camera 9 (1-3): hint: run the flash again"}},
      {"a device silent at its identity request",
       "1:2,5:2:mute,6:2",
       76,
       {{"1", {"verified", "0"}},
        {"? 1-2", {"no answer to identity request (USB 1209:0001)", "76"}},
        {"6", {"verified", "0"}}},
       {"a device with the camera's USB ids 1209:0001 at 1-2 is attached but gave no answer to its "
        "identity request: the camera did not answer in time",
        "hint: unplug it and plug it in again"}},
      {"one answering its identity request with an error, beside one of another family",
       "1:0,5:2:step=0",
       76,
       {{"1", {"skipped: of another family than the image", "-"}},
        {"? 1-2", {"no answer to identity request (USB 1209:0001)", "76"}}},
       {"a device with the camera's USB ids 1209:0001 at 1-2 is attached but gave no answer to its "
        "identity request: the camera answered with an error",
        "hint: unplug it and plug it in again"}},
      {"a wrong flash outweighs a silent device",
       "5:2:mute,9:2:flip=3",
       74,
       {{"? 1-1", {"no answer to identity request (USB 1209:0001)", "76"}},
        {"9", {"flash differs from image", "74"}}},
       {"camera 9 (1-2): the flash of the camera does not read back as " + image_ +
            ": first difference at offset 3 (0x3)",
        "camera 9 (1-2): hint: run the flash again",
        "a device with the camera's USB ids 1209:0001 at 1-1 is attached but gave no answer to its "
        "identity request: the camera did not answer in time",
        "hint: unplug it and plug it in again"}},
  };
  for (const Mix& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = Run(c.cameras);
    EXPECT_EQ(run.exitCode, c.exitCode);
    const auto summary = Summary(run.out);
    ASSERT_EQ(summary.size(), c.summary.size()) << run.out;
    for (const auto& [camera, row] : c.summary) {
      EXPECT_EQ(summary.at(camera).ending, row.ending) << camera;
      EXPECT_EQ(summary.at(camera).exit, row.exit) << camera;
    }
    const auto errors = Lines(run.err);
    // Guards the indexing below, and makes an additional line on stderr a failure as well.
    ASSERT_EQ(errors.size(), c.errors.size()) << run.err;
    for (std::size_t i = 0; i < errors.size(); ++i) {
      // Lines are compared in order but only by their beginning, so an expected text may stop
      // early. The order is fixed: in the last case the silent device at 1-1 is reported after
      // camera 9 at 1-2.
      EXPECT_EQ(errors[i].rfind("corvane-cli: " + c.errors[i], 0), 0u) << errors[i];
    }
  }
}

TEST_F(FlashAll, JsonGivesEachCameraItsOwnWholeLinesAndASummaryLast) {
  const CliRun run = RunCli({"--simulate=1:2,2:0,3:2:refuse,4:2:flip=3,5:2,6:2,7:2,8:2,9:2:mute",
                             "--virtual-time", "flash", "--all", "--json", image_});
  // Camera 3 refuses the download and camera 9 is mute, but the flipped byte of camera 4 decides
  // the exit code.
  EXPECT_EQ(run.exitCode, 74) << run.err;
  std::vector<nlohmann::json> lines;
  for (const std::string& line : Lines(run.out)) {
    // With exceptions off, a broken line parses to a discarded value, which is not an object.
    // Output of two threads mixed within a line is thus caught by the next check, which prints the
    // line.
    lines.push_back(nlohmann::json::parse(line, nullptr, false));
    ASSERT_TRUE(lines.back().is_object()) << line;
  }
  ASSERT_FALSE(lines.empty());
  // A copy, because pop_back destroys the element; what remains in lines is the events before the
  // summary.
  const nlohmann::json summary = lines.back();
  lines.pop_back();
  EXPECT_EQ(summary["event"], "summary");
  EXPECT_EQ(summary["exitCode"], 74);

  const std::map<int, std::string> expected = {{1, "verified"}, {2, "skipped"},  {3, "failed"},
                                               {4, "failed"},   {5, "verified"}, {6, "verified"},
                                               {7, "verified"}, {8, "verified"}};
  std::map<int, std::vector<nlohmann::json>> events;
  for (const nlohmann::json& event : lines) {
    // Events without a deviceNumber belong to no camera, among them the line of the silent device,
    // so camera 9 gets no entry here.
    if (event.contains("deviceNumber")) events[event["deviceNumber"].get<int>()].push_back(event);
  }
  ASSERT_EQ(events.size(), expected.size()) << run.out;
  ASSERT_EQ(summary["cameras"].size(), expected.size());
  std::size_t row = 0;
  // The map goes through the cameras by rising deviceNumber, and row follows along, so the summary
  // has to list them in that order.
  for (const auto& [camera, outcome] : expected) {
    SCOPED_TRACE("camera " + std::to_string(camera));
    const auto& own = events[camera];
    EXPECT_EQ(own.front()["stage"], "contacting");
    for (const nlohmann::json& event : own) {
      EXPECT_EQ(event["portPath"], "1-" + std::to_string(camera)) << event.dump();
    }
    EXPECT_EQ(own.back()["event"], "result");
    EXPECT_EQ(own.back()["outcome"], outcome);
    // Together with the check of the last event, this means that nothing follows a camera's result
    // and that it has just one.
    EXPECT_EQ(std::count_if(own.begin(), own.end(),
                            [](const nlohmann::json& e) { return e["event"] == "result"; }),
              1);
    EXPECT_EQ(summary["cameras"][row]["deviceNumber"], camera);
    EXPECT_EQ(summary["cameras"][row]["portPath"], "1-" + std::to_string(camera));
    EXPECT_EQ(summary["cameras"][row++]["outcome"], outcome);
  }
  EXPECT_EQ(events[4].back()["difference"]["offset"], 3);

  // The device that did not answer: a line of its own before the summary,
  // and in the summary's list of them.
  const nlohmann::json silent = {{"event", "silent-device"},
                                 {"portPath", "1-9"},
                                 {"usbId", "1209:0001"},
                                 {"problem", "no answer to identity request"},
                                 {"cause", "the camera did not answer in time"},
                                 {"outcome", "failed"},
                                 {"exitCode", 76}};
  // Whole objects are compared, so an additional or missing field fails, while the order of the
  // keys does not matter.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), silent), 1) << run.out;
  nlohmann::json listed = silent;
  // The summary lists the device with the same fields except the event name.
  listed.erase("event");
  EXPECT_EQ(summary["silentDevices"], nlohmann::json::array({listed}));
}

TEST_F(FlashAll, EndsBeforeAnyCameraWhenNothingCanBeFlashed) {
  // A hundred equal bytes, so the file can be read but holds no family marker.
  dir_.Write("no-marker.bin", std::vector<std::uint8_t>(100, 0x11));
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    const char* message;
  } cases[] = {
      {"no camera", {"--simulate=none", "flash", "--all", image_}, 69, "no camera is attached"},
      {"none of the family",
       {"--simulate=1:0,2:1", "flash", "--all", image_},
       65,
       "no attached camera is of the image's family"},
      {"an image without marker",
       {"--simulate=1:2", "flash", "--all", dir_.Path("no-marker.bin")},
       65,
       "is not a firmware image"},
      {"with --device",
       {"--simulate=1:2", "flash", "--all", "--device", "1", image_},
       64,
       "excludes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = RunCli(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    // Two of the cases end with 65, so the message is what tells them apart.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Downloading"), std::string::npos) << run.out;
  }
}

TEST_F(FlashAll, RedrawsOneLinePerCameraOnATerminal) {
  // The block is redrawn in place only on a terminal, so this run gets one instead of the plain
  // capture the other tests use.
  const CliRun run =
      RunCliOnTerminal({"--simulate=1:2,2:2", "--virtual-time", "flash", "--all", image_});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // Back up over the block of two lines, then each cleared and redrawn.
  EXPECT_NE(run.out.find("\033[2A\r\033[2Kcamera 1 (1-1): "), std::string::npos) << run.out;
  // Camera 2's line follows camera 1's within the block, so it is cleared without another move up.
  // The terminal turns the newline into \r\n.
  EXPECT_NE(run.out.find("\r\033[2Kcamera 2 (1-2): Update done: " + image_ +
                         " written to the camera and verified\r\n"),
            std::string::npos)
      << run.out;
}

}  // namespace
}  // namespace corvane::cli::test
