// SPDX-License-Identifier: Apache-2.0
#pragma once
// Whether the Qt window has anything to open on. Qt itself aborts the
// program when it finds no display; asked first, the window says why.
#include <string_view>

namespace corvane {

// The values of DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM (null when
// unset). A platform chosen with QT_QPA_PLATFORM that needs no display
// server (offscreen, a frame buffer) is enough by itself.
bool DisplayAvailable(const char* display, const char* waylandDisplay, const char* platform);

// The same for this process's environment.
bool DisplayAvailable();

}  // namespace corvane
