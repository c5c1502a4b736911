// SPDX-License-Identifier: Apache-2.0
#include "platform/files/path_status_text.h"

#include <windows.h>

#include "platform/system_error_text.h"
#include "platform/wide_text.h"

namespace corvane {

// The C runtime's words for a Windows error are its own, not the system's.
std::string PathStatusText(const std::string& path) {
  if (GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES) return {};
  return SystemErrorText(GetLastError());
}

}  // namespace corvane
