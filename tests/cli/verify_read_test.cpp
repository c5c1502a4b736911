// SPDX-License-Identifier: Apache-2.0
// verify and read on virtual cameras whose flash already holds a file
// (holds=FILE): the comparison's verdicts, the backup's round trip, and
// every way each refuses.
#include <gtest/gtest.h>

#include <sstream>

#include "cli_run.h"
#include "expect_message.h"
#include "scratch_dir.h"

namespace corvane::cli::test {
namespace {

// The stage lines, without the read-back's percentages between them.
std::vector<std::string> Lines(const std::string& text) {
  // Splits at line feeds. The read-back's progress lines are recognised by their closing percent
  // sign alone, so a stage text that ended in one would be dropped as well.
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    // The test for an empty line comes first because back() on an empty string is undefined. Blank
    // lines are kept, so a stray one in the output shows up as a mismatch.
    if (line.empty() || line.back() != '%') lines.push_back(line);
  }
  return lines;
}

// GoogleTest builds a new fixture object for each test, so a test starts from its own scratch
// directory with just a fresh image.bin in it and may overwrite or add files freely.
class CameraFlash : public testing::Test {
 protected:
  // Builds the option for one camera with device number 7 and family 2, the family image_ is
  // sealed for. Further settings are appended as they stand, so they must bring their own colon:
  // Holding("image.bin", ":flip=100") ends in "image.bin:flip=100".
  std::string Holding(const std::string& name, const std::string& more = "") const {
    return "--simulate=7:2:holds=" + dir_.Path(name) + more;
  }

  // The order of these three members matters. Members are initialised in the order of declaration,
  // and image_ is made by writing imageBytes_ into dir_, so both must exist before it.
  ScratchDir dir_;
  const std::vector<std::uint8_t> imageBytes_ = SealedImage(2);
  const std::string image_ = dir_.Write("image.bin", imageBytes_);
};

// Compares the complete list of stages, so an additional stage, a missing one or a changed order
// fails the test, not just a wrong verdict at the end.
TEST_F(CameraFlash, VerifyOfAnEqualFlashReadsBackWithoutDownloading) {
  const CliRun run = RunCli({Holding("image.bin"), "verify", image_});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Lines(run.out),
            (std::vector<std::string>{"Opening the image file", "Reading the image file",
                                      "Checking the image's family marker and checksum",
                                      "Asking the camera for its family",
                                      "Reading the flash back and comparing it with the image",
                                      "Verified: the flash reads back as the image"}));
}

// One row of the table below: the cameras to simulate and what verify must then return and print.
// The image given to verify is the same in each row; only the camera's side varies.
struct VerifyEnding {
  const char* name;
  std::string cameras;  // "HOLDS" stands for holds=<the altered image>
  int exitCode;
  std::vector<std::string> messages;  // the lines on stderr, in order
};

// Runs verify with the sound image_ against cameras that differ from it, vanish, belong to another
// family or are not there.
TEST_F(CameraFlash, VerifyTellsEachOtherEnding) {
  auto altered = imageBytes_;
  // Only the copy that the camera holds is altered, never the image given to verify. The run
  // therefore gets past the checksum and reaches the comparison. The image's own byte at 400 must
  // not be 0x5A, or there would be nothing to find.
  altered[400] = 0x5A;
  dir_.Write("altered.bin", altered);
  char erased[96];
  // A flash that was never programmed reads as 0xff throughout, so the first difference is at
  // offset 0 as long as the image does not itself begin with 0xff.
  std::snprintf(erased, sizeof erased,
                "first difference at offset 0 (0x0): expected 0x%02x, found 0xff", imageBytes_[0]);
  char expected400[16];
  std::snprintf(expected400, sizeof expected400, "0x%02x", imageBytes_[400]);
  char flipped100[96];
  // The defective cell gives back its byte with all bits inverted. The cast is needed because ~
  // works on an int: for 0x01 it yields 0xfffffffe, which the cast cuts to the 0xfe that is
  // expected in the message.
  std::snprintf(flipped100, sizeof flipped100,
                "first difference at offset 100 (0x64): expected 0x%02x, found 0x%02x",
                imageBytes_[100], static_cast<std::uint8_t>(~imageBytes_[100]));

  const std::string differs = "the flash of camera 7 (1-1) differs from " + image_ + ": ";
  const std::string writeIt =
      "hint: the camera holds other firmware: `corvane-cli flash " + image_ + "` writes it";
  // The exit codes separate the kinds of ending: 74 for a flash that differs, 76 for a read-back
  // that broke off, 65 for the wrong family and 69 for no camera. The last row expects one line
  // and no hint.
  const VerifyEnding cases[] = {
      {"one byte differs",
       Holding("altered.bin"),
       74,
       {differs + "first difference at offset 400 (0x190): expected " + std::string(expected400) +
            ", found 0x5a",
        writeIt}},
      {"flash never programmed", "--simulate=7:2", 74, {differs + erased, writeIt}},
      {"a defective cell under the held content",
       Holding("image.bin", ":flip=100"),
       74,
       {differs + flipped100, writeIt}},
      {"camera gone during the read-back",
       Holding("image.bin", ":leave=readback"),
       76,
       {"camera 7 (1-1) did not send its flash back: the camera left the bus",
        "hint: nothing was written; check the cable and the camera's power, and that "
        "`corvane-cli list` shows the camera, then run `corvane-cli verify " +
            image_ + "` again"}},
      {"camera of another family",
       "--simulate=7:0",
       65,
       {image_ + " is built for another camera family than camera 7 (1-1)'s",
        "hint: nothing was written; `corvane-cli list` shows the camera's family and "
        "`corvane-cli check " +
            image_ + "` the image's: use the image of the camera's family"}},
      {"no camera", "--simulate=none", 69, {"no camera is attached"}},
  };
  for (const VerifyEnding& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = RunCli({c.cameras, "verify", image_});
    EXPECT_EQ(run.exitCode, c.exitCode);
    const auto lines = Lines(run.err);
    // Stops here on a wrong count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(lines.size(), c.messages.size()) << run.err;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The program's name is put in front here, so the table holds the messages without it. Hints
      // carry the same prefix.
      EXPECT_EQ(lines[i], "corvane-cli: " + c.messages[i]);
    }
    // However verify ends, it must not have begun to write to the camera.
    EXPECT_EQ(run.out.find("Downloading"), std::string::npos) << run.out;
  }
}

// Reads twice into the same file: first exactly as many bytes as the image has, then 1000.
TEST_F(CameraFlash, ReadCopiesTheFlashAndErasedCellsBeyondIt) {
  // An older, longer OUT is replaced whole.
  const std::string out = dir_.Write("backup.bin", std::vector<std::uint8_t>(9000, 0x11));
  const auto length = std::to_string(imageBytes_.size());
  const CliRun exact = RunCli({Holding("image.bin"), "read", "--length", length, out});
  ASSERT_EQ(exact.exitCode, 0) << exact.err;
  EXPECT_EQ(exact.err, "");
  EXPECT_EQ(dir_.Read("backup.bin"), imageBytes_);
  EXPECT_NE(exact.out.find("camera 7 (1-1): " + length + " bytes of flash written to " + out),
            std::string::npos)
      << exact.out;

  const CliRun longer = RunCli({Holding("image.bin"), "read", "--length=1000", out});
  ASSERT_EQ(longer.exitCode, 0) << longer.err;
  auto expected = imageBytes_;
  // Pads with 0xFF, as erased cells read. This covers cells beyond the content only while the
  // image is shorter than 1000 bytes; resize would cut a longer one.
  expected.resize(1000, 0xFF);
  EXPECT_EQ(dir_.Read("backup.bin"), expected);

  // The backup verifies against the camera it came from.
  const CliRun verify = RunCli({Holding("image.bin"), "verify", image_});
  EXPECT_EQ(verify.exitCode, 0) << verify.err;
  // The exact list of names also shows that neither read left an additional file beside the
  // backup.
  EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"backup.bin", "image.bin"}));
}

// One row of the refusals of read. The words are kept apart from the camera option because the
// loop puts "read" between them.
struct ReadRefusal {
  const char* name;
  std::string cameras;
  std::vector<std::string> arguments;  // after "read"; "OUT" stands for the scratch file
  int exitCode;
  const char* message;
  // Also decides whether a "Reading" stage must appear on standard output: a refusal before the
  // camera is read must not announce one.
  bool cameraRead;  // whether the read was started (then a hint follows the message)
};

// All rows share one directory and one older backup. Both are checked after each row, so damage is
// reported under the name of the row that caused it.
TEST_F(CameraFlash, ReadRefusesAndLeavesAnOlderFileAsItWas) {
  const std::vector<std::uint8_t> older(50, 0x33);
  dir_.Write("backup.bin", older);
  std::filesystem::create_directory(dir_.Path("folder"));
  const ReadRefusal cases[] = {
      {"no length", "--simulate=7:2", {"OUT"}, 64, "--length is required", false},
      {"zero length", "--simulate=7:2", {"--length", "0", "OUT"}, 64, "--length", false},
      {"length no number", "--simulate=7:2", {"--length", "4k", "OUT"}, 64, "--length", false},
      {"beyond the flash",
       "--simulate=7:2:cap=1K",
       {"--length", "2048", "OUT"},
       76,
       "camera 7 (1-1) did not send 2048 bytes of its flash: the camera answered with an error",
       true},
      {"camera gone during the read",
       Holding("image.bin", ":leave=readback"),
       {"--length", "100", "OUT"},
       76,
       "camera 7 (1-1) did not send 100 bytes of its flash: the camera left the bus",
       true},
      {"absent device",
       "--simulate=7:2",
       {"--device", "9", "--length", "100", "OUT"},
       68,
       "no camera with deviceNumber 9 is attached",
       false},
      {"several without --device",
       "--simulate",
       {"--length", "100", "OUT"},
       64,
       "several cameras are attached",
       false},
      {"OUT a directory",
       "--simulate=7:2",
       {"--length", "100", dir_.Path("folder")},
       73,
       "not a regular file",
       false},
  };
  for (const ReadRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = {c.cameras, "read"};
    for (const std::string& word : c.arguments) {
      // Only a word that is exactly "OUT" is replaced; the directory row passes its real path and
      // goes through unchanged.
      arguments.push_back(word == "OUT" ? dir_.Path("backup.bin") : word);
    }
    const CliRun run = RunCli(arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    if (c.cameraRead) {
      ExpectFailureAndHint(run, c.message, "nothing was written; check the cable");
    } else {
      ExpectOneMessage(run, c.message);
    }
    EXPECT_EQ(run.out.find("Reading") != std::string::npos, c.cameraRead) << run.out;
    EXPECT_EQ(dir_.Read("backup.bin"), older);
    // A read that broke off must not leave a partial or temporary file behind either.
    EXPECT_EQ(dir_.Names(), (std::vector<std::string>{"backup.bin", "folder", "image.bin"}));
  }
}

// Uses list, which needs no image or output file, so the refusal can come only from the camera
// option. An empty value ends with 64, a file that is not there with 66.
TEST_F(CameraFlash, HoldsNeedsAReadableFile) {
  const CliRun empty = RunCli({"--simulate=7:2:holds=", "list"});
  EXPECT_EQ(empty.exitCode, 64);
  ExpectOneMessage(empty, "\"\" is no value for the setting holds");
  const CliRun missing = RunCli({Holding("missing.bin"), "list"});
  EXPECT_EQ(missing.exitCode, 66);
  ExpectOneMessage(missing, "missing.bin");
  // A camera plugged in later has its file read at the start all the same.
  const CliRun late = RunCli({Holding("missing.bin", ":arrive=0"), "list"});
  EXPECT_EQ(late.exitCode, 66);
  ExpectOneMessage(late, "missing.bin");
}

}  // namespace
}  // namespace corvane::cli::test
