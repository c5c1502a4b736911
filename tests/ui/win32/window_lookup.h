// SPDX-License-Identifier: Apache-2.0
#pragma once
// Finding and reading the windows a test drives: the dialog's controls, the
// message boxes and the file dialog it opens.
#include <windows.h>

#include <string>
#include <vector>

namespace corvane::testing {

std::wstring ClassOf(HWND window);
std::wstring TextOf(HWND window);
// The window's rectangle in its parent's client coordinates.
RECT RectInParent(HWND window);

// The dialog's controls in creation order, which is the template's order.
std::vector<HWND> ChildrenInOrder(HWND dialog);

// The visible dialog windows of the calling thread, the topmost first.
std::vector<HWND> VisibleDialogsOfThisThread();
// The visible dialog window (message box, file dialog) that OWNER owns, or
// null when none is open.
HWND OwnedDialog(HWND owner);

struct MessageBoxContent {
  std::wstring caption;
  std::wstring text;
  std::vector<std::wstring> buttons;
  bool hasIcon = false;
  HWND owner = nullptr;
};
MessageBoxContent ReadMessageBox(HWND box);
// Presses its button with that id (BM_CLICK).
void PressButton(HWND dialog, int id);

}  // namespace corvane::testing
