// SPDX-License-Identifier: Apache-2.0
#include "platform/files/same_file.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace corvane {
namespace {

// The volume and the file index name one file on Windows, as st_dev and
// st_ino do elsewhere (the C runtime's stat reports inode 0 for every file).
struct FileIdentity {
  DWORD volume;
  DWORD indexHigh;
  DWORD indexLow;
  bool operator==(const FileIdentity&) const = default;
};

bool Identify(const std::string& path, FileIdentity* identity) {
  HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information;
  const bool known = GetFileInformationByHandle(file, &information) != 0;
  CloseHandle(file);
  if (known) {
    *identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh,
                 information.nFileIndexLow};
  }
  return known;
}

}  // namespace

bool SameExistingFile(const std::string& a, const std::string& b) {
  FileIdentity first, second;
  return Identify(a, &first) && Identify(b, &second) && first == second;
}

}  // namespace corvane
