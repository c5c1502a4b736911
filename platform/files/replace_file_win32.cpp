// SPDX-License-Identifier: Apache-2.0
#include "platform/files/replace_file.h"

#include <windows.h>
// <windows.h> names its own ReplaceFileW so; ours is the one defined here.
#undef ReplaceFile

#include <atomic>

#include "platform/files/file_write_error.h"
#include "platform/files/output_target.h"
#include "platform/files/path_separators.h"
#include "platform/system_error_text.h"
#include "platform/wide_text.h"

namespace corvane {
namespace {

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of(kPathSeparators);
  if (slash == std::string::npos) return ".";
  return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  return path.substr(path.find_last_of(kPathSeparators) + 1);
}

[[noreturn]] void CannotWrite(const std::string& path, DWORD error) {
  throw FileWriteError("cannot write " + path + ": " + SystemErrorText(error));
}

// A new file next to the target that no one else has; its name is in `*name`.
HANDLE CreateTemporary(const std::string& path, std::wstring* name) {
  static std::atomic<unsigned> counter{0};
  const std::string stem = DirectoryOf(path) + "\\." + BaseNameOf(path) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const unsigned tag = GetCurrentProcessId() * 1000u + counter++;
    *name = WideFromUtf8(stem + std::to_string(tag));
    HANDLE file = CreateFileW(name->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, const std::vector<std::uint8_t>& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
    DWORD moved = 0;
    if (!WriteFile(file, bytes.data() + written, chunk, &moved, nullptr) || moved == 0) {
      return false;
    }
    written += moved;
  }
  return true;
}

}  // namespace

void ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (BaseNameOf(path).empty()) CannotWrite(path, ERROR_DIRECTORY);
  OutputTarget(path);
  std::wstring temporary;
  HANDLE file = CreateTemporary(path, &temporary);
  if (file == INVALID_HANDLE_VALUE) CannotWrite(path, GetLastError());

  DWORD error = 0;
  if (!WriteAll(file, bytes) || !FlushFileBuffers(file)) error = GetLastError();
  if (!CloseHandle(file) && error == 0) error = GetLastError();
  // rename() does not replace an existing file on Windows; this does, and
  // returns only once the move is on the disk.
  if (error == 0 && !MoveFileExW(temporary.c_str(), WideFromUtf8(path).c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = GetLastError();
  }
  if (error != 0) {
    DeleteFileW(temporary.c_str());
    CannotWrite(path, error);
  }
}

}  // namespace corvane
