// SPDX-License-Identifier: Apache-2.0
// The file seam's behaviour with what only POSIX systems have: named pipes
// and permission bits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file_seam_texts.h"
#include "platform/files/file.h"
#include "temp_dir.h"

namespace corvane {

std::string MissingFileText() {
  return std::strerror(ENOENT);
}

namespace {

using testing::TempDir;

TEST(ReadOnlyFile, OpensANamedPipeWithoutAWriterAtOnce) {
  TempDir dir;
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  ReadOnlyFile file;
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

}  // namespace
}  // namespace corvane
