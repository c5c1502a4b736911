// SPDX-License-Identifier: Apache-2.0
#pragma once
// How wide the terminal is that an output goes to, so that help text and a
// progress bar redrawn in place fit on its lines.
#include <cstdio>

namespace corvane::cli {

// Columns of the terminal `out` writes to; 80 when it is no terminal or does
// not tell its size.
int TerminalColumns(std::FILE* out);

}  // namespace corvane::cli
