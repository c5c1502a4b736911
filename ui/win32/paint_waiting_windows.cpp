// SPDX-License-Identifier: Apache-2.0
#include "ui/win32/paint_waiting_windows.h"

#include <windows.h>

namespace corvane {

void PaintWaitingWindows() {
  // Messages sent from other threads are delivered while it looks.
  MSG message{};
  while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&message);
}

}  // namespace corvane
