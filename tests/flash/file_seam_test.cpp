#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file.h"
#include "platform/testing/file_failures.h"
#include "temp_dir.h"

namespace corvane {
namespace {

using testing::TempDir;

TEST(ReadOnlyFile, ReadsTheWholeFileAndItsLength) {
  TempDir dir;
  const std::string path = dir.Write("image.bin", {1, 2, 3, 4, 5});
  ReadOnlyFile file;
  ASSERT_FALSE(file.Open(path));
  std::uint64_t length = 0;
  ASSERT_FALSE(file.Length(&length));
  EXPECT_EQ(length, 5u);

  std::uint8_t bytes[8] = {};
  std::uint64_t got = 0;
  ASSERT_FALSE(file.Read(bytes, sizeof bytes, &got));
  EXPECT_EQ(got, 5u);  // short only because the file ends
  EXPECT_EQ(bytes[4], 5);
  EXPECT_FALSE(file.Close());
  EXPECT_FALSE(file.IsOpen());
}

TEST(ReadOnlyFile, RefusesWhatCannotBeOpenedForReading) {
  TempDir dir;
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  ReadOnlyFile file;
  const FileError missing = file.Open(dir.File("absent.bin"));
  EXPECT_EQ(missing.code, ENOENT);
  EXPECT_EQ(missing.text, std::strerror(ENOENT));
  EXPECT_EQ(file.Open(dir.path()).code, EISDIR);
  EXPECT_FALSE(file.IsOpen());

  // A named pipe without a writer opens at once instead of hanging, and
  // has no length.
  ASSERT_FALSE(file.Open(fifo));
  std::uint64_t length = 1;
  ASSERT_FALSE(file.Length(&length));
  EXPECT_EQ(length, 0u);
}

TEST(ReadOnlyFile, RefusesAnUnreadableFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  TempDir dir;
  const std::string path = dir.Write("locked.bin", {1});
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  ReadOnlyFile file;
  EXPECT_EQ(file.Open(path).code, EACCES);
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
    ScopedFileFailure failure(c.operation, c.error);
    FileError error;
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
