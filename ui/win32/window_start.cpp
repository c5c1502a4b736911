// SPDX-License-Identifier: Apache-2.0
// The native dialog takes nothing from its command line, and a Windows
// session always has its desktop: nothing ends it before its window.
#include "ui/window_start.h"

namespace corvane {

std::optional<int> EndBeforeWindow(int, char**) {
  return std::nullopt;
}

}  // namespace corvane
