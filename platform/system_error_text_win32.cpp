// SPDX-License-Identifier: Apache-2.0
#include "platform/system_error_text.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace corvane {

// Looks up the system's message for a code, strips line breaks and full stops from its end and
// converts it to UTF-8; when the lookup fails, the text is "error " and the number.
std::string SystemErrorText(unsigned long code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0) return "error " + std::to_string(code);
  std::wstring text(buffer, length);
  // The system allocated this buffer, so it is released only after the copy.
  LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.')) {
    text.pop_back();
  }
  return Utf8FromWide(text);
}

}  // namespace corvane
