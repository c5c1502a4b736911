// SPDX-License-Identifier: Apache-2.0
#pragma once
// The camera's WinUSB INF as the build generated it (packaging/windows),
// built into corvane-cli for `driver install`. Windows builds only.
#include <string_view>

namespace corvane::cli {

std::string_view DriverInfText();

}  // namespace corvane::cli
