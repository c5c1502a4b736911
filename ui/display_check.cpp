// SPDX-License-Identifier: Apache-2.0
#include "ui/display_check.h"

#include <cstdlib>

namespace corvane {
namespace {

bool Set(const char* value) {
  return value != nullptr && *value != '\0';
}

// "xcb" and "wayland" (also "wayland-egl", "xcb:option") need their server;
// the first platform of a list ("wayland;xcb") is the one Qt tries first.
bool NeedsDisplayServer(std::string_view platform) {
  const std::string_view name = platform.substr(0, platform.find_first_of(":;"));
  return name == "xcb" || name.starts_with("wayland");
}

}  // namespace

bool DisplayAvailable(const char* display, const char* waylandDisplay, const char* platform) {
  if (Set(display) || Set(waylandDisplay)) return true;
  return Set(platform) && !NeedsDisplayServer(platform);
}

bool DisplayAvailable() {
  return DisplayAvailable(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                          std::getenv("QT_QPA_PLATFORM"));
}

}  // namespace corvane
