// SPDX-License-Identifier: Apache-2.0
// The file seam's behaviour with what only Windows has: a file that another
// program holds open without sharing it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>

#include "platform/file.h"
#include "platform/wide_text.h"
#include "temp_dir.h"

namespace corvane {
namespace {

using testing::TempDir;

TEST(ReadOnlyFile, RefusesAFileHeldWithoutSharing) {
  TempDir dir;
  const std::string path = dir.Write("held.bin", {1});
  HANDLE holder = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  ReadOnlyFile file;
  EXPECT_EQ(file.Open(path).code, EACCES);
  CloseHandle(holder);
  EXPECT_FALSE(file.Open(path));
}

}  // namespace
}  // namespace corvane
