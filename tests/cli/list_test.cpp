// SPDX-License-Identifier: Apache-2.0
// list on virtual cameras, and the command line's own refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "cli_run.h"
#include "expect_message.h"
#include "scratch_dir.h"

namespace corvane::cli::test {
namespace {

// Runs the command line through RunCli against cameras described in a --simulate text and checks
// exit code, stdout and stderr. The List tests compare the table with the JSON form: how numbers,
// ports and families are shown, and what becomes of a camera that leaves, arrives late or stays
// silent. The CommandLine tests walk a table of bad arguments and then the version and help texts.
// Tests share no state: each describes its own cameras, and those that need files write them to
// their own ScratchDir.
TEST(List, ShowsEachCameraAsTheWindowListsIt) {
  // The numbers sit at the edges of 32 bits. Read as signed, 4294967295 (2^32 - 1) becomes -1 and
  // 2147483648 (2^31) becomes -2147483648, which is what the table must print, while JSON keeps
  // the unsigned values.
  const std::string cameras = "--simulate=7:2,4294967295:0,2147483648:1";
  const CliRun table = RunCli({cameras, "list"});
  ASSERT_EQ(table.exitCode, 0) << table.err;
  EXPECT_EQ(table.err, "");
  // The spaces are part of the check: the first column is 13 wide, so "7" is followed by 12 spaces
  // and the 11 characters of -2147483648 by two.
  EXPECT_NE(table.out.find("7            1-1          2       IR-CAM QMA"), std::string::npos)
      << table.out;
  EXPECT_NE(table.out.find("-1           1-2          0       IR-CAM QMC"), std::string::npos)
      << table.out;
  EXPECT_NE(table.out.find("-2147483648  1-3          1       IR-CAM QME"), std::string::npos)
      << table.out;

  // Here --simulate follows the subcommand, while the table run above has it in front; both places
  // must give the same cameras.
  const CliRun json = RunCli({"list", "--json", cameras});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const auto list = nlohmann::json::parse(json.out);
  // This has to stop the test, because the loop below runs to list.size() and indexes expected
  // with it; a longer list would read past the array.
  ASSERT_EQ(list.size(), 3u);
  const struct {
    // 64 bits wide, since 4294967295 and 2147483648 do not fit a signed 32-bit integer and would
    // turn negative before the comparison.
    std::int64_t deviceNumber;
    int family;
    const char* tag;
  } expected[] = {{7, 2, "QMA"}, {4294967295LL, 0, "QMC"}, {2147483648LL, 1, "QME"}};
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list[i]["deviceNumber"], expected[i].deviceNumber);
    EXPECT_EQ(list[i]["family"], expected[i].family);
    EXPECT_EQ(list[i]["answered"], true);
    EXPECT_NE(list[i]["cameraInfo"].get<std::string>().find(expected[i].tag), std::string::npos);
  }
}

// Scripts match a camera across commands by its deviceNumber: each JSON
// output gives the wire's unsigned number, never the window's signed one.
TEST(List, EveryJsonOutputGivesTheSameDeviceNumber) {
  const ScratchDir dir;
  const std::string image = dir.Write("image.bin", SealedImage(2));
  // The window shows this number as -1, so an output that used the signed form would differ from
  // the expected 4294967295.
  const std::string camera = "--simulate=4294967295:2";
  const std::string log = dir.Path("runs.log");
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    int line;  // of the JSON Lines printed; counted from the end when negative
  } cases[] = {
      {"list", {camera, "list", "--json"}, 0},
      {"read", {camera, "read", "--json", "--length", "16", dir.Path("r.bin")}, 0},
      {"flash --wait's waiting line",
       {"--simulate=4294967295:2:arrive=100", "--virtual-time", "flash", "--wait=60", "--device",
        "-1", "--json", image},
       0},
      {"flash --all's result line",
       {camera, "--virtual-time", "flash", "--all", "--json", "--log", log, image},
       -2},
  };
  // The cases run in order and share the directory; only the last one passes --log, so runs.log
  // holds the record of that run alone.
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const CliRun run = RunCli(test.arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // One document (list's spans lines), or JSON Lines.
    std::vector<nlohmann::json> lines{nlohmann::json::parse(run.out, nullptr, false)};
    // The whole output is parsed first, with exceptions off. Text after the first JSON value makes
    // that parse fail and yields a discarded value, which is the sign of several JSON Lines. A
    // single line parses whole and needs no splitting.
    if (lines[0].is_discarded()) {
      // Drops the discarded value, so that index 0 is the first printed line.
      lines.clear();
      std::istringstream out(run.out);
      for (std::string line; std::getline(out, line);) lines.push_back(nlohmann::json::parse(line));
    }
    const auto count = static_cast<int>(lines.size());
    // A negative line counts back from the end: with 5 lines, -2 gives index 3, the last but one.
    const int index = test.line < 0 ? count + test.line : test.line;
    // Too few lines would leave a negative index, which the cast below would turn into a huge one.
    ASSERT_TRUE(index >= 0 && index < count) << run.out;
    const nlohmann::json& document = lines[static_cast<std::size_t>(index)];
    // list prints an array of cameras, the other commands one object per line; both are reduced to
    // the object that carries the number.
    const nlohmann::json& entry = document.is_array() ? document.at(0) : document;
    EXPECT_EQ(entry.at("deviceNumber"), 4294967295u) << document.dump();
  }
  // One camera ran, so the log is a single JSON document. A second line would make this parse
  // throw and the test fail.
  const std::vector<std::uint8_t> logged = dir.Read("runs.log");
  EXPECT_EQ(nlohmann::json::parse(logged.begin(), logged.end()).at("deviceNumber"), 4294967295u);
}

TEST(List, NamesWhereEachCameraSits) {
  // The third camera's path has seven port levels; eight are refused, as the CommandLine cases
  // below show. The last camera has no port= and is fourth in the list, so it gets 1-4: cameras
  // with a port of their own still count as places.
  const CliRun run =
      RunCli({"--simulate=7:2,8:0:port=3-1.4,9:1:port=255-7.6.5.4.3.2.1,10:2", "list", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto list = nlohmann::json::parse(run.out);
  ASSERT_EQ(list.size(), 4u);
  // Without port= a camera sits at its place in the list.
  const char* expected[] = {"1-1", "3-1.4", "255-7.6.5.4.3.2.1", "1-4"};
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]["portPath"], expected[i]);
}

TEST(List, DefaultSimulationHasOneCameraOfEachFamilyAndNoneHasNone) {
  const CliRun all = RunCli({"--simulate", "list", "--json"});
  ASSERT_EQ(all.exitCode, 0) << all.err;
  const auto list = nlohmann::json::parse(all.out);
  ASSERT_EQ(list.size(), 3u);
  // The family doubles as the index, so this checks the order as well: family 0 first, then 1,
  // then 2.
  for (int family = 0; family <= 2; ++family) EXPECT_EQ(list[family]["family"], family);

  // No camera is no error: the exit code stays 0 and JSON is an empty array, which a script can
  // parse like any other list.
  const CliRun none = RunCli({"--simulate=none", "list", "--json"});
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(nlohmann::json::parse(none.out), nlohmann::json::array());
  const CliRun noneText = RunCli({"--simulate=none", "list"});
  EXPECT_EQ(noneText.out, "no camera is attached\n");
}

TEST(List, ListsOnlyTheCamerasThereFromTheStart) {
  // Camera 8 is part of the simulation but arrives later. list neither waits for it nor reports it
  // as a failure, hence exit code 0 and one entry.
  const CliRun run = RunCli({"--simulate=7:2,8:0:arrive=60000", "list", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto list = nlohmann::json::parse(run.out);
  ASSERT_EQ(list.size(), 1u) << run.out;
  EXPECT_EQ(list[0]["deviceNumber"], 7);
}

TEST(List, CameraThatLeavesBeforeAnsweringIsReported) {
  // Camera 7 leaves when its info is asked for, while camera 8 stays. One silent camera is enough
  // for exit code 76, and its row is still printed with "(no answer)".
  const CliRun run = RunCli({"--simulate=7:2:leave=info,8:0", "list"});
  EXPECT_EQ(run.exitCode, 76);
  ExpectOneMessage(run, "camera 7 did not answer");
  EXPECT_NE(run.out.find("(no answer)"), std::string::npos) << run.out;
}

// A camera that is attached but silent at arrival never reaches the device
// table; list still shows it, marked, and flash says why it found none.
TEST(List, ADeviceSilentAtItsIdentityRequestIsShownMarked) {
  // Port 1-9 differs from the 1-2 that camera 8 would get from its place, so the row and the
  // message must carry the real port.
  const std::string cameras = "--simulate=7:2,8:1:mute:port=1-9";
  const std::string silent = "no answer to identity request";
  const std::string cause = "the camera did not answer in time";
  // Only the form is checked, four lowercase hex digits on each side of the colon, not which ids
  // they are.
  const std::regex usbId("[0-9a-f]{4}:[0-9a-f]{4}");

  const CliRun table = RunCli({cameras, "list"});
  EXPECT_EQ(table.exitCode, 76);
  EXPECT_NE(table.out.find("7            1-1          2       IR-CAM QMA"), std::string::npos)
      << table.out;
  std::smatch row;
  // The device number is unknown, so the row starts with a literal question mark, escaped like the
  // parentheses. The group takes nine characters, 4 + 1 + 4, which are then matched against usbId.
  const std::regex silentRow("\\?            1-9          -       \\(" + silent + ": USB (.{9}), " +
                             cause + "\\)\n");
  ASSERT_TRUE(std::regex_search(table.out, row, silentRow)) << table.out;
  EXPECT_TRUE(std::regex_match(row[1].str(), usbId));
  ExpectFailureAndHint(table,
                       " at 1-9 is attached but gave no answer to its identity request: " + cause,
                       "unplug it and plug it in again");

  const CliRun json = RunCli({cameras, "list", "--json"});
  EXPECT_EQ(json.exitCode, 76);
  const auto list = nlohmann::json::parse(json.out);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["deviceNumber"], 7);
  EXPECT_EQ(list[0]["identified"], true);
  // Null although the simulation calls it camera 8: without an identity there is no number to
  // give, and the port and USB ids are what tell the device apart.
  EXPECT_EQ(list[1]["deviceNumber"], nullptr);
  EXPECT_EQ(list[1]["identified"], false);
  EXPECT_EQ(list[1]["answered"], false);
  EXPECT_EQ(list[1]["problem"], silent);
  EXPECT_EQ(list[1]["cause"], cause);
  EXPECT_EQ(list[1]["portPath"], "1-9");
  EXPECT_TRUE(std::regex_match(list[1]["usbId"].get<std::string>(), usbId)) << list[1];

  ScratchDir dir;
  const std::string image = dir.Write("image.bin", SealedImage(1));
  // The image is for family 1, like the camera, so the failure can only come from its silence and
  // not from a family mismatch. With no other camera attached, flash has nothing to work on.
  const CliRun flash = RunCli({"--simulate=8:1:mute", "flash", image});
  EXPECT_EQ(flash.exitCode, 76);
  ExpectFailureAndHint(flash, "no camera answered: 1 device(s) with the camera's USB ids",
                       "run `corvane-cli list`");
}

// One refused command line: the exit code it must end with and a piece of text its message must
// hold.
struct UsageError {
  std::vector<std::string> arguments;
  int exitCode;
  const char* message;
};

TEST(CommandLine, RefusesBadOptionsWithOneMessage) {
  ScratchDir dir;
  // The directory "nowhere" is not created, so the capture file cannot be either; that case
  // expects 73 where the others expect 64.
  const std::string capture = dir.Path("nowhere/capture.pcap");
  const auto image = SealedImage(2);
  const std::string imagePath = dir.Write("image.bin", image);
  // Positions count from 1 after the equals sign: in "7:1,7:2" the second camera starts at
  // character 5. In "7:1:port=1-2,8:0" the clash is reported at 14, where camera 8 starts, because
  // its place in the list gives it port 1-2 too. 4294967296 is 2^32, one more than a device number
  // can hold.
  const UsageError cases[] = {
      {{"--simulate=7", "list"}, 64, "\"7\" is not deviceNumber:family"},
      {{"--simulate=x:1", "list"}, 64, "\"x\" is not a deviceNumber"},
      {{"--simulate=4294967296:1", "list"}, 64, "is not a deviceNumber"},
      {{"--simulate=7:3", "list"}, 64, "family \"3\" is not 0, 1 or 2"},
      {{"--simulate=7:1:step=abc", "list"}, 64, "\"abc\" is no value for the setting step"},
      {{"--simulate=7:1:leave=never", "list"}, 64, "\"never\" is no value for the setting leave"},
      {{"--simulate=7:1:arrive=soon", "list"}, 64, "\"soon\" is no value for the setting arrive"},
      {{"--simulate=7:1:leave=-5", "list"}, 64, "\"-5\" is no value for the setting leave"},
      {{"--simulate=7:1:replug=10", "list"}, 64, "at character 1: replug needs a leave setting"},
      {{"--simulate=7:1,,8:0", "list"}, 64, "\"\" is not deviceNumber:family"},
      {{"--simulate=7:1,7:2", "list"}, 64, "at character 5: deviceNumber 7 is given twice"},
      {{"--simulate=", "list"}, 64, "\"\" at character 1: it is empty"},
      {{"--simulate=7:1:step=1:step=2", "list"}, 64, "at character 12: step is given twice"},
      {{"--simulate=7:1,8:0:refuse:prog=5:refuse", "list"},
       64,
       "at character 23: refuse is given twice"},
      {{"--simulate=7:1,8:x", "list"}, 64, "at character 7: family \"x\" is not 0, 1 or 2"},
      {{"--simulate=7:1:port=1-01", "list"}, 64, "\"1-01\" is no value for the setting port"},
      {{"--simulate=7:1:port=0-1", "list"}, 64, "\"0-1\" is no value for the setting port"},
      {{"--simulate=7:1:port=1-256", "list"}, 64, "\"1-256\" is no value for the setting port"},
      {{"--simulate=7:1:port=1-", "list"}, 64, "\"1-\" is no value for the setting port"},
      {{"--simulate=7:1:port=1-2.", "list"}, 64, "\"1-2.\" is no value for the setting port"},
      {{"--simulate=7:1:port=1-1.2.3.4.5.6.7.8", "list"}, 64, "is no value for the setting port"},
      {{"--simulate=7:1:refuse=1", "list"}, 64, "\"1\" is no value for the setting refuse"},
      {{"--simulate=7:1:pace=5", "list"}, 64, "\"pace\" is no setting"},
      {{"--simulate=7:1:port=1-2,8:0", "list"}, 64, "at character 14: two cameras sit at port 1-2"},
      {{"--virtual-time", "list"}, 64, "--virtual-time works only with --simulate"},
      {{"list", "--bogus"}, 64, "--bogus"},
      {{}, 64, "a subcommand is needed"},
      {{"bogus"}, 64, "\"bogus\" is no command (see --help)"},
      {{"check"}, 64, "FILE is required"},
      {{"--simulate", "--capture", capture, "list"}, 73, "cannot create the capture"},
      {{"--simulate=7:2", "--capture", imagePath, "flash", imagePath},
       64,
       "would overwrite the image"},
  };
  for (const UsageError& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const CliRun run = RunCli(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    ExpectOneMessage(run, c.message);
    // A refused command prints nothing on stdout, so a script reading it does not take an error
    // for a result.
    EXPECT_EQ(run.out, "");
  }
  // The last case names the image as its capture file. Comparing the bytes afterwards shows that
  // the refusal came before the file was opened for writing.
  EXPECT_EQ(dir.Read("image.bin"), image);
}

TEST(CommandLine, VersionAndHelpOnEachSubcommand) {
  for (const char* flag : {"--version", "-V"}) {
    const CliRun version = RunCli({flag});
    EXPECT_EQ(version.exitCode, 0);
    // The three literals are joined at compile time, so CORVANE_PROJECT_VERSION must be defined as
    // a quoted string.
    EXPECT_EQ(version.out, "corvane-cli " CORVANE_PROJECT_VERSION "\n");
  }

  // One line stands for the whole exit code list: it must be absent from each subcommand's help
  // and present in the program's.
  const char* kExitCodesLine = "74  the camera's flash does not read back as the file";
  for (const char* subcommand : {"list", "check", "flash", "seal"}) {
    SCOPED_TRACE(subcommand);
    const CliRun help = RunCli({subcommand, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find(std::string("corvane-cli ") + subcommand), std::string::npos)
        << help.out;
    // The global options in each, the exit codes only once, in the program's.
    for (const char* global : {"--simulate", "--virtual-time", "--trace", "--capture",
                               "-v,--verbose", "-q,--quiet", "--json"}) {
      EXPECT_NE(help.out.find(global), std::string::npos) << global;
    }
    EXPECT_EQ(help.out.find(kExitCodesLine), std::string::npos) << help.out;
  }
  const CliRun help = RunCli({"--help"});
  EXPECT_NE(help.out.find(kExitCodesLine), std::string::npos);
  EXPECT_NE(RunCli({"flash", "--help"}).out.find("a second Ctrl-C or a SIGTERM"),
            std::string::npos);
  // A global option after the subcommand works as well as before it.
  EXPECT_EQ(RunCli({"list", "--simulate=7:2", "--json"}).exitCode, 0);
}

}  // namespace
}  // namespace corvane::cli::test
