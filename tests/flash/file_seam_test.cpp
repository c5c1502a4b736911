// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "file_seam_texts.h"
#include "platform/files/file.h"
#include "platform/testing/file_failures.h"
#include "temp_dir.h"

namespace corvane {
namespace {

using testing::TempDir;

// A FileError converts to true when it holds an error, so ASSERT_FALSE around a call means that
// the call succeeded.
TEST(ReadOnlyFile, ReadsTheWholeFileAndItsLength) {
  TempDir dir;
  const std::string path = dir.Write("image.bin", {1, 2, 3, 4, 5});
  ReadOnlyFile file;
  ASSERT_FALSE(file.Open(path));
  std::uint64_t length = 0;
  ASSERT_FALSE(file.Length(&length));
  EXPECT_EQ(length, 5u);

  // The buffer is larger than the file on purpose: 8 bytes are asked for and 5 arrive, which must
  // count as success, with got telling the real number.
  std::uint8_t bytes[8] = {};
  std::uint64_t got = 0;
  ASSERT_FALSE(file.Read(bytes, sizeof bytes, &got));
  EXPECT_EQ(got, 5u);  // short only because the file ends
  EXPECT_EQ(bytes[4], 5);
  EXPECT_FALSE(file.Close());
  EXPECT_FALSE(file.IsOpen());
}

TEST(ReadOnlyFile, RefusesAMissingFileAndADirectory) {
  TempDir dir;
  ReadOnlyFile file;
  const FileError missing = file.Open(dir.File("absent.bin"));
  EXPECT_EQ(missing.code, ENOENT);
  // The expected words come from the platform's own test source, since the systems phrase this
  // failure differently.
  EXPECT_EQ(missing.text, MissingFileText());
  EXPECT_EQ(file.Open(dir.path()).code, EISDIR);
  EXPECT_FALSE(file.IsOpen());
}

// Line ends and an end-of-file character are image bytes like any other (a
// file opened in text mode on Windows would read short and changed), and a
// name outside any 8-bit code page opens.
TEST(ReadOnlyFile, ReadsEveryByteAsItIsUnderAnyName) {
  TempDir dir;
  const std::vector<std::uint8_t> bytes = {'a', '\r', '\n', 0x1a, '\n', 'b', '\r'};
  const std::string path = dir.Write("\xce\xb1\xce\xb2\xe2\x80\x94\xe7\x94\xbb.bin", bytes);
  ReadOnlyFile file;
  ASSERT_FALSE(file.Open(path));
  std::uint64_t length = 0;
  ASSERT_FALSE(file.Length(&length));
  EXPECT_EQ(length, bytes.size());
  // One byte of room more than the file has, so that a read which added bytes would show: got
  // would be 8 instead of 7.
  std::vector<std::uint8_t> read(bytes.size() + 1);
  std::uint64_t got = 0;
  ASSERT_FALSE(file.Read(read.data(), read.size(), &got));
  read.resize(got);
  EXPECT_EQ(read, bytes);
}

TEST(ReadOnlyFile, PlannedFailuresCarryTheSystemsTextAndHitOnce) {
  TempDir dir;
  const std::string path = dir.Write("image.bin", {1, 2, 3});
  const struct {
    FileOperation operation;
    int error;
  } cases[] = {
      {FileOperation::Length, EIO}, {FileOperation::Read, EIO}, {FileOperation::Close, ENOSPC}};

  for (const auto& c : cases) {
    ReadOnlyFile file;
    ASSERT_FALSE(file.Open(path));
    std::uint64_t length = 0;
    std::uint8_t bytes[3];
    std::uint64_t got = 0;
    // Planned only after Open has succeeded, so that the failure meets the operation under test.
    ScopedFileFailure failure(c.operation, c.error);
    FileError error;
    // The first attempt meets the planned failure; the second makes the same call and must succeed
    // while the plan is still in scope.
    for (int attempt = 0; attempt < 2; ++attempt) {
      switch (c.operation) {
        case FileOperation::Length:
          error = file.Length(&length);
          break;
        case FileOperation::Read:
          error = file.Read(bytes, sizeof bytes, &got);
          break;
        case FileOperation::Close:
          error = file.Close();
          ASSERT_FALSE(file.IsOpen()) << "a failed close still releases the file";
          // Opened again so that the second attempt has an open file to close.
          ASSERT_FALSE(file.Open(path));
          break;
      }
      if (attempt == 0) {
        EXPECT_EQ(error.code, c.error);
        EXPECT_EQ(error.text, std::strerror(c.error));
      } else {
        EXPECT_FALSE(error) << "the planned failure hits only the next call";
      }
    }
  }
}

}  // namespace
}  // namespace corvane
