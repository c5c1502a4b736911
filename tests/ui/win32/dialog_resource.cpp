// SPDX-License-Identifier: Apache-2.0
#include "dialog_resource.h"

#include <cstring>

namespace corvane::testing {

namespace {

// Reads the packed little-endian fields one after the other.
class Reader {
 public:
  explicit Reader(const std::uint8_t* data) : data_(data) {}

  template <typename T>
  T Take() {
    T value;
    // Copied byte by byte because a field may lie at an offset that does not suit its type, which
    // a direct read through a cast pointer would require.
    std::memcpy(&value, data_ + offset_, sizeof value);
    offset_ += sizeof value;
    return value;
  }
  std::wstring String() {
    std::wstring text;
    for (wchar_t c = Take<wchar_t>(); c != L'\0'; c = Take<wchar_t>()) text += c;
    return text;
  }
  // The first 16 bits decide: 0xFFFF means a number follows, 0 means the field is empty. Anything
  // else is already the first character of a name, so the reader steps back over it and reads the
  // whole string.
  NameOrNumber NameOrNumberField() {
    NameOrNumber field;
    const auto first = Take<std::uint16_t>();
    if (first == 0xFFFF) {
      field.number = Take<std::uint16_t>();
    } else if (first != 0) {
      offset_ -= sizeof first;
      field.name = String();
    }
    return field;
  }
  // Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
  void AlignToDword() { offset_ = (offset_ + 3) & ~std::size_t{3}; }
  void Skip(std::size_t bytes) { offset_ += bytes; }

 private:
  const std::uint8_t* data_;
  std::size_t offset_ = 0;
};

DialogItemResource ReadItem(Reader& in) {
  // Strings and creation data end at any even or odd offset, but each item starts on a four-byte
  // boundary.
  in.AlignToDword();
  DialogItemResource item{};
  item.helpId = in.Take<DWORD>();
  item.exStyle = in.Take<DWORD>();
  item.style = in.Take<DWORD>();
  item.x = in.Take<std::int16_t>();
  item.y = in.Take<std::int16_t>();
  item.width = in.Take<std::int16_t>();
  item.height = in.Take<std::int16_t>();
  item.id = static_cast<int>(in.Take<std::int32_t>());
  item.windowClass = in.NameOrNumberField();
  item.text = in.NameOrNumberField();
  // The inner Take moves past the length itself, then Skip passes over that many bytes.
  in.Skip(in.Take<std::uint16_t>());  // creation data
  return item;
}

}  // namespace

// Walks the running program's dialog resource from front to back with one Reader. The fields have
// no offsets of their own, so each must be taken in exactly this order and size. Returns nullopt
// if the resource is not found or is not an extended template.
std::optional<DialogResource> ReadDialogResource(int id) {
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC found =
      FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5));  // RT_DIALOG
  if (found == nullptr) return std::nullopt;
  Reader in(static_cast<const std::uint8_t*>(LockResource(LoadResource(module, found))));
  if (in.Take<std::uint16_t>() != 1 || in.Take<std::uint16_t>() != 0xFFFF) return std::nullopt;
  DialogResource dialog{};
  dialog.helpId = in.Take<DWORD>();
  dialog.exStyle = in.Take<DWORD>();
  dialog.style = in.Take<DWORD>();
  const auto count = in.Take<std::uint16_t>();
  dialog.x = in.Take<std::int16_t>();
  dialog.y = in.Take<std::int16_t>();
  dialog.width = in.Take<std::int16_t>();
  dialog.height = in.Take<std::int16_t>();
  dialog.menu = in.NameOrNumberField();
  dialog.windowClass = in.NameOrNumberField();
  dialog.caption = in.String();
  // The font fields are present only with this style; reading them without it would shift all the
  // items that follow.
  if (dialog.style & DS_SETFONT) {
    dialog.fontPoints = in.Take<std::uint16_t>();
    dialog.fontWeight = in.Take<std::uint16_t>();
    dialog.fontItalic = in.Take<std::uint8_t>();
    dialog.fontCharset = in.Take<std::uint8_t>();
    dialog.fontFace = in.String();
  }
  for (int i = 0; i < count; ++i) dialog.items.push_back(ReadItem(in));
  return dialog;
}

}  // namespace corvane::testing
