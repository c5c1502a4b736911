// SPDX-License-Identifier: Apache-2.0
// The file seam's behaviour with what only Windows has: a file that another
// program holds open without sharing it, and the system's own words for a
// failure (the C runtime's strerror has words of its own).
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>

#include "file_seam_texts.h"
#include "platform/files/file.h"
#include "platform/files/path_status_text.h"
#include "platform/system_error_text.h"
#include "platform/wide_text.h"
#include "temp_dir.h"

namespace corvane {

std::string MissingFileText() {
  return SystemErrorText(ERROR_FILE_NOT_FOUND);
}

namespace {

using testing::TempDir;

TEST(ReadOnlyFile, RefusesAFileHeldWithoutSharing) {
  TempDir dir;
  const std::string path = dir.Write("held.bin", {1});
  HANDLE holder = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  ReadOnlyFile file;
  const FileError held = file.Open(path);
  EXPECT_EQ(held.code, EACCES);
  EXPECT_EQ(held.text, SystemErrorText(ERROR_SHARING_VIOLATION));
  CloseHandle(holder);
  EXPECT_FALSE(file.Open(path));
}

TEST(PathStatusText, IsTheSystemsWordsForAPathThatCannotBeReached) {
  TempDir dir;
  const struct {
    std::string path;
    std::string text;
  } cases[] = {
      {dir.Write("there.bin", {1}), ""},
      {dir.File("absent.bin"), SystemErrorText(ERROR_FILE_NOT_FOUND)},
      {dir.File("absent\\inner.bin"), SystemErrorText(ERROR_PATH_NOT_FOUND)},
  };
  for (const auto& c : cases) EXPECT_EQ(PathStatusText(c.path), c.text) << c.path;
}

}  // namespace
}  // namespace corvane
