// SPDX-License-Identifier: Apache-2.0
#pragma once
// The extended dialog template as windres compiled it into the program, read
// back field by field from the resource.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvane::testing {

// A class or menu given by number (the predefined classes) or by name.
struct NameOrNumber {
  std::optional<std::uint16_t> number;
  std::wstring name;
};

struct DialogItemResource {
  DWORD helpId, exStyle, style;
  int x, y, width, height;
  int id;
  NameOrNumber windowClass;
  NameOrNumber text;
};

struct DialogResource {
  DWORD helpId, exStyle, style;
  int x, y, width, height;
  NameOrNumber menu;
  NameOrNumber windowClass;
  std::wstring caption;
  int fontPoints, fontWeight, fontItalic, fontCharset;
  std::wstring fontFace;
  std::vector<DialogItemResource> items;
};

// Nothing when the program has no such dialog or it is not an extended one.
std::optional<DialogResource> ReadDialogResource(int id);

}  // namespace corvane::testing
