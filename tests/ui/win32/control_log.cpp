// SPDX-License-Identifier: Apache-2.0
#include "control_log.h"

#include <commctrl.h>

#include <map>

namespace corvane::testing {

namespace {

// A window procedure receives a handle and no object, so this map leads from the handle back to
// its log.
std::map<HWND, ControlLog*>& Logs() {
  static std::map<HWND, ControlLog*> all;
  return all;
}

}  // namespace

ControlLog::ControlLog(HWND control) : control_(control) {
  // Entered before the procedure is swapped, because Procedure looks the window up with at(),
  // which throws for an unknown handle. The destructor undoes the two in reverse order.
  Logs()[control] = this;
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
}

ControlLog::~ControlLog() {
  SetWindowLongPtrW(control_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
  Logs().erase(control_);
}

LRESULT CALLBACK ControlLog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ControlLog& log = *Logs().at(window);
  // Runs before the message is passed on, so the control still holds its old text or position.
  if ((message == WM_SETTEXT || message == PBM_SETPOS) && log.beforeChange)
    log.beforeChange(window);
  if (message == WM_SETTEXT) log.texts.emplace_back(reinterpret_cast<const wchar_t*>(lParam));
  if (message == PBM_SETPOS) log.positions.push_back(static_cast<int>(wParam));
  if (message == WM_PAINT) ++log.paints;
  return CallWindowProcW(log.original_, window, message, wParam, lParam);
}

}  // namespace corvane::testing
