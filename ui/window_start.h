// SPDX-License-Identifier: Apache-2.0
#pragma once
// What ends a window program before its window is made: --help or
// --version, a command line it refuses, or no display to open on.

#include <optional>

namespace corvane {

// The program's exit code when it is to end here; nothing when the window
// is to open. Prints what it has to say.
std::optional<int> EndBeforeWindow(int argc, char** argv);

}  // namespace corvane
