// SPDX-License-Identifier: Apache-2.0
// seal and check as a firmware builder and a script use them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "cli_run.h"
#include "expect_message.h"
#include "image/check_image_integrity.h"
#include "image/identify_image.h"
#include "scratch_dir.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/system_error_text.h"
#endif

namespace corvane::cli::test {
namespace {

// The system's words for a file that is not there.
const char* MissingFileWords() {
#ifdef _WIN32
  // Static, because the returned pointer leads into this string and must outlive the call.
  static const std::string words = SystemErrorText(ERROR_FILE_NOT_FOUND);
  return words.c_str();
#else
  return "No such file or directory";
#endif
}

// Asks the image functions directly, so that seal is not judged by the check command alone. The
// starting values -1 and 0 cannot pass by themselves: found must become the family and valid must
// become 1.
bool IntactFor(const std::vector<std::uint8_t>& image, std::int32_t family) {
  std::int32_t found = -1, valid = 0;
  const auto length = static_cast<std::uint32_t>(image.size());
  return Succeeded(IdentifyImage(image.data(), length, &found)) && found == family &&
         Succeeded(CheckImageIntegrity(image.data(), length, family, &valid)) && valid == 1;
}

TEST(SealAndCheck, RoundTripForEachFamily) {
  for (std::int32_t family = 0; family <= 2; ++family) {
    SCOPED_TRACE(family);
    ScratchDir dir;
    const auto raw = UnsealedImage(family);
    const std::string in = dir.Write("raw.bin", raw);
    // An older, longer OUT must be replaced whole.
    const std::string out = dir.Write("sealed.bin", std::vector<std::uint8_t>(4096, 0xEE));

    const CliRun unsealed = RunCli({"check", in});
    EXPECT_EQ(unsealed.exitCode, 65);
    ExpectOneMessage(unsealed, "wrong checksum");

    const CliRun seal = RunCli({"seal", "--family", std::to_string(family), in, out});
    // ASSERT, because after a failed seal the checks below would judge the old content of
    // sealed.bin.
    ASSERT_EQ(seal.exitCode, 0) << seal.err;
    EXPECT_EQ(dir.Read("raw.bin"), raw);
    const auto sealed = dir.Read("sealed.bin");
    // Sealing adds four bytes at the end, and a leftover of the old 4096 bytes would show as a
    // wrong size. The test must stop here on a mismatch, since std::equal below reads raw.size()
    // bytes of sealed and would run past a shorter file.
    ASSERT_EQ(sealed.size(), raw.size() + 4);
    EXPECT_TRUE(std::equal(raw.begin(), raw.end(), sealed.begin()));
    EXPECT_TRUE(IntactFor(sealed, family));
    // The exact listing shows that no temporary file stays behind.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"raw.bin", "sealed.bin"}));

    const CliRun check = RunCli({"check", out});
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_NE(check.out.find("family " + std::to_string(family) + " image, checksum holds"),
              std::string::npos)
        << check.out;
    EXPECT_EQ(check.err, "");

    const CliRun json = RunCli({"check", "--json", out});
    EXPECT_EQ(json.exitCode, 0);
    const auto verdict = nlohmann::json::parse(json.out);
    EXPECT_EQ(verdict["family"], family);
    EXPECT_EQ(verdict["intact"], true);
    EXPECT_EQ(verdict["size"], sealed.size());
  }
}

// Decides what stands at in.bin before the run: a file with the case's content, a folder, or
// nothing.
enum class In { File, Directory, Missing };

struct SealRefusal {
  const char* name;
  In kind;
  std::vector<std::uint8_t> in;  // the content of in.bin when it is a file
  std::string family;
  std::string out;  // relative to the scratch directory
  int exitCode;
  const char* message;
};

TEST(SealAndCheck, SealRefusesBadInputAndLeavesNoPartialOutput) {
  std::vector<std::uint8_t> noMarker(500, 0x50);
  // The exit codes follow the cause: 64 for arguments that make no sense, 65 for content that
  // cannot be sealed, 66 for an input that cannot be read as a file, 73 for an output that cannot
  // be written.
  const SealRefusal cases[] = {
      {"no marker", In::File, noMarker, "0", "out.bin", 65, "carries no notice marker"},
      {"other family", In::File, UnsealedImage(2), "0", "out.bin", 65,
       "notice marker of family 2, not of family 0"},
      {"empty", In::File, {}, "1", "out.bin", 65, "is empty"},
      {"directory", In::Directory, {}, "1", "out.bin", 66, "is a directory, not an image file"},
      {"missing", In::Missing, {}, "1", "out.bin", 66, MissingFileWords()},
      {"OUT is IN", In::File, UnsealedImage(1), "1", "in.bin", 64, "never overwrites its input"},
      {"OUT in a missing folder", In::File, UnsealedImage(1), "1", "nowhere/out.bin", 73,
       "cannot write"},
      {"OUT is a folder", In::File, UnsealedImage(1), "1", "folder", 73, "cannot write"},
      {"family 3", In::File, UnsealedImage(1), "3", "out.bin", 64, "--family"},
  };
  for (const SealRefusal& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    // Made for every case, though only "OUT is a folder" aims at it, and made before the listing
    // below so that it counts as already there.
    std::filesystem::create_directory(dir.Path("folder"));
    if (c.kind == In::Directory) std::filesystem::create_directory(dir.Path("in.bin"));
    if (c.kind == In::File) dir.Write("in.bin", c.in);
    // Taken once the input is in place, so an equal listing after the run means that the refused
    // seal added and removed nothing.
    const auto before = dir.Names();

    const CliRun run = RunCli({"seal", "--family", c.family, dir.Path("in.bin"), dir.Path(c.out)});
    EXPECT_EQ(run.exitCode, c.exitCode);
    ExpectOneMessage(run, c.message);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(dir.Names(), before);
    // Catches a partial output left inside the folder when OUT names it.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path("folder")));
    // "OUT is IN" depends on this comparison: the listing would stay the same even if the input
    // had been overwritten.
    if (c.kind == In::File) {
      EXPECT_EQ(dir.Read("in.bin"), c.in);
    }
  }
}

struct CheckVerdict {
  const char* name;
  std::vector<std::uint8_t> image;
  int exitCode;
  const char* message;
};

TEST(SealAndCheck, CheckTellsWhyAnImageIsRefused) {
  auto wrongChecksum = SealedImage(2);
  // One flipped bit is enough to break the checksum. The byte must lie outside the notice marker,
  // because the case expects the image still to be recognised as family 2.
  wrongChecksum[10] ^= 0x01;
  const CheckVerdict cases[] = {
      {"wrong checksum", wrongChecksum, 65, "family 2 image with a wrong checksum"},
      {"no marker", std::vector<std::uint8_t>(64, 0x41), 65, "no notice marker"},
      {"empty", {}, 65, "is empty"},
  };
  for (const CheckVerdict& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const std::string path = dir.Write("image.bin", c.image);
    const CliRun run = RunCli({"check", path});
    EXPECT_EQ(run.exitCode, c.exitCode);
    ExpectOneMessage(run, c.message);
  }

  ScratchDir dir;
  // With --json a refused image still gets its verdict on stdout, with the family found and intact
  // false, while the exit code stays 65 as without it.
  const CliRun json = RunCli({"check", "--json", dir.Write("image.bin", wrongChecksum)});
  EXPECT_EQ(json.exitCode, 65);
  const auto verdict = nlohmann::json::parse(json.out);
  EXPECT_EQ(verdict["family"], 2);
  EXPECT_EQ(verdict["intact"], false);

  // From here on the path matters rather than the content: a missing file and a directory both
  // give 66, where an unfit image gives 65.
  const CliRun missing = RunCli({"check", dir.Path("missing.bin")});
  EXPECT_EQ(missing.exitCode, 66);
  ExpectOneMessage(missing, "cannot open");
  const CliRun directory = RunCli({"check", dir.Path("")});
  EXPECT_EQ(directory.exitCode, 66);
  ExpectOneMessage(directory, "is a directory, not an image file");
  // Sparse: refused by its length, never read.
  const std::string huge = dir.Write("huge.bin", {});
  // The size is 4294967296 bytes, one more than a 32-bit length can hold. The shift is done in
  // uintmax_t because it would overflow a 32-bit int.
  std::filesystem::resize_file(huge, std::uintmax_t{1} << 32);
  const CliRun tooLarge = RunCli({"check", huge});
  EXPECT_EQ(tooLarge.exitCode, 65);
  ExpectOneMessage(tooLarge, "too large for an image");
}

}  // namespace
}  // namespace corvane::cli::test
