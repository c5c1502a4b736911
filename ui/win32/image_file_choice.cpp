// SPDX-License-Identifier: Apache-2.0
#include "ui/win32/image_file_choice.h"

#include <commdlg.h>

#include <algorithm>
#include <array>

namespace corvane {

namespace {

// Pairs of the shown name and the pattern, each ended by a zero; the list is
// ended by one more.
constexpr wchar_t kFilters[] = L"Binary Flash File (*.bin)\0*.bin\0All Files (*.*)\0*.*\0";
constexpr wchar_t kInitialName[] = L"Flash";

}  // namespace

std::wstring ChooseImageFile(HWND owner) {
  std::array<wchar_t, MAX_PATH> path{};
  std::copy(std::begin(kInitialName), std::end(kInitialName), path.begin());
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kFilters;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrDefExt = L"bin";
  // The resizable Explorer-style dialog; an existing file only (which
  // implies an existing folder).
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_ENABLESIZING;
  if (!GetOpenFileNameW(&dialog)) return {};
  return path.data();
}

}  // namespace corvane
