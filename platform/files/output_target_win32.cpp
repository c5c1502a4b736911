// SPDX-License-Identifier: Apache-2.0
#include "platform/files/output_target.h"

#include <windows.h>

#include "platform/files/file_write_error.h"
#include "platform/wide_text.h"

namespace corvane {

// Windows follows a symbolic link itself when the file is opened; what must
// be refused is a directory or a device (NUL, COM1), left as it is.
std::string OutputTarget(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return path;
  HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  const bool disk = file != INVALID_HANDLE_VALUE && GetFileType(file) == FILE_TYPE_DISK;
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !disk) {
    throw FileWriteError("cannot write " + path +
                         ": it is not a regular file; it is left untouched");
  }
  return path;
}

}  // namespace corvane
