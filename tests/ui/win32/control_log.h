// SPDX-License-Identifier: Apache-2.0
#pragma once
// Notes what a control is told while a test runs: its texts, the bar's
// positions and its paints, and lets the test look at the control just
// before each new text or position reaches it, while the old one shows.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace corvane::testing {

class ControlLog {
 public:
  explicit ControlLog(HWND control);
  ~ControlLog();
  ControlLog(const ControlLog&) = delete;
  ControlLog& operator=(const ControlLog&) = delete;

  std::vector<std::wstring> texts;
  std::vector<int> positions;
  int paints = 0;
  // Called with the control before a WM_SETTEXT or PBM_SETPOS reaches it.
  std::function<void(HWND)> beforeChange;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND control_;
  WNDPROC original_ = nullptr;
};

}  // namespace corvane::testing
