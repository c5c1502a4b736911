// SPDX-License-Identifier: Apache-2.0
#pragma once
// The system's own text for a Windows error code (GetLastError), in UTF-8
// and without the trailing line break. Windows builds only.
#include <string>

namespace corvane {

std::string SystemErrorText(unsigned long code);

}  // namespace corvane
