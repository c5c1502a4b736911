// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the screen shows of a window, read from the display (the X server
// under Wine's X11 driver), not from the window's own drawing surface.
#include <windows.h>

#include <vector>

namespace corvane::testing {

struct ScreenPixels {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;  // row by row, from the top left

  COLORREF At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  bool operator==(const ScreenPixels&) const = default;
};

// The pixels within the window's client area.
ScreenPixels ClientPixelsOnScreen(HWND window);

}  // namespace corvane::testing
