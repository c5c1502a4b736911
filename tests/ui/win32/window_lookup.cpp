// SPDX-License-Identifier: Apache-2.0
#include "window_lookup.h"

#include <array>

namespace corvane::testing {

namespace {

// Reads windows through plain window-manager calls and keeps no state of its own. Dialogs are
// found by listing the calling thread's windows and keeping the visible ones of the system's
// dialog class, named here; OwnedDialog narrows that list by owner. ReadMessageBox builds on the
// class, text and child readers.
constexpr wchar_t kDialogClass[] = L"#32770";

BOOL CALLBACK CollectVisibleDialog(HWND window, LPARAM found) {
  if (IsWindowVisible(window) && ClassOf(window) == kDialogClass)
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  // TRUE keeps the enumeration going to the next window.
  return TRUE;
}

}  // namespace

std::wstring ClassOf(HWND window) {
  std::array<wchar_t, 256> name{};
  const int length = GetClassNameW(window, name.data(), static_cast<int>(name.size()));
  return std::wstring(name.data(), static_cast<std::size_t>(length));
}

std::wstring TextOf(HWND window) {
  // One extra place for the terminating zero; the resize then trims to the count actually copied.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

RECT RectInParent(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  // Converts the rectangle's two corners as two points, from screen coordinates.
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::vector<HWND> ChildrenInOrder(HWND dialog) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

std::vector<HWND> VisibleDialogsOfThisThread() {
  std::vector<HWND> found;
  EnumThreadWindows(GetCurrentThreadId(), &CollectVisibleDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND OwnedDialog(HWND owner) {
  // A window without an owner also reports null, so a null owner would match it.
  if (owner == nullptr) return nullptr;
  for (HWND window : VisibleDialogsOfThisThread()) {
    if (GetWindow(window, GW_OWNER) == owner) return window;
  }
  return nullptr;
}

MessageBoxContent ReadMessageBox(HWND box) {
  MessageBoxContent content;
  content.caption = TextOf(box);
  content.owner = GetWindow(box, GW_OWNER);
  for (HWND child : ChildrenInOrder(box)) {
    const std::wstring name = ClassOf(child);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (name == L"Button" && (style & WS_VISIBLE)) {
      content.buttons.push_back(TextOf(child));
    } else if (name == L"Static" && (style & SS_TYPEMASK) == SS_ICON) {
      // The style alone is not enough: the control must actually hold an icon.
      content.hasIcon = content.hasIcon || SendMessageW(child, STM_GETICON, 0, 0) != 0;
    } else if (name == L"Static" && !TextOf(child).empty()) {
      content.text = TextOf(child);
    }
  }
  return content;
}

void PressButton(HWND dialog, int id) {
  // Sent, not posted: it returns only after the click is handled, including any modal loop it
  // opens.
  SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

}  // namespace corvane::testing
