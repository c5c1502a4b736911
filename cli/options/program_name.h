// SPDX-License-Identifier: Apache-2.0
#pragma once
// The name messages start with: the program's name, found as the window finds
// its own (platform/program_name.h); "corvane-cli" when argv[0] gives none.
#include <string>

namespace corvane::cli {

void SetProgramName(const char* argv0);
const std::string& ProgramName();

// "<program>: <text>" on stderr, as one line.
void PrintError(const std::string& text);

}  // namespace corvane::cli
