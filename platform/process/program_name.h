// SPDX-License-Identifier: Apache-2.0
#pragma once
// The name a program goes by in its messages, the window's and the command
// line's alike: the executable's file name without its directory and without
// the part from the last dot onward ("/opt/a.b.exe" gives "a.b", and a name
// that is all extension, "/opt/.hidden", gives the empty name).
#include <string>
#include <string_view>

namespace corvane {

std::string ProgramNameFromPath(std::string_view executablePath);

}  // namespace corvane
