// SPDX-License-Identifier: Apache-2.0
#include "platform/process/host_name.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace corvane {

// Reads the computer name as UTF-16 and converts it to UTF-8.
std::string HostName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
  if (!::GetComputerNameW(name, &length)) return {};
  // On success length no longer counts the closing null.
  return Utf8FromWide(std::wstring(name, length));
}

}  // namespace corvane
