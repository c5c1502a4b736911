// SPDX-License-Identifier: Apache-2.0
#include "screen_pixels.h"

namespace corvane::testing {

ScreenPixels ClientPixelsOnScreen(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  ScreenPixels grab;
  grab.width = client.right - client.left;
  grab.height = client.bottom - client.top;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = grab.width;
  info.bmiHeader.biHeight = -grab.height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, grab.width, grab.height, screen, client.left, client.top, SRCCOPY);

  const auto* bgra = static_cast<const RGBQUAD*>(bits);
  grab.pixels.reserve(static_cast<std::size_t>(grab.width) * static_cast<std::size_t>(grab.height));
  for (std::size_t i = 0; i < grab.pixels.capacity(); ++i)
    grab.pixels.push_back(RGB(bgra[i].rgbRed, bgra[i].rgbGreen, bgra[i].rgbBlue));

  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return grab;
}

}  // namespace corvane::testing
