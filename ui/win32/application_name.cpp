// SPDX-License-Identifier: Apache-2.0
#include "ui/win32/application_name.h"

#include <windows.h>

#include <vector>

#include "platform/process/program_name.h"
#include "platform/wide_text.h"

namespace corvane {

namespace {

std::wstring ExecutablePath() {
  // Paths may be longer than MAX_PATH; grow until the whole one fits.
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) return std::wstring(path.data(), length);
    path.resize(path.size() * 2);
  }
}

}  // namespace

std::wstring ApplicationName() {
  return WideFromUtf8(ProgramNameFromPath(Utf8FromWide(ExecutablePath())));
}

}  // namespace corvane
