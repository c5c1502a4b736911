#pragma once
// The name messages start with: the executable's file name without the part
// from the last dot onward, as the window names its message boxes.
#include <string>

namespace corvane::cli {

void SetProgramName(const char* argv0);
const std::string& ProgramName();

// "<program>: <text>" on stderr, as one line.
void PrintError(const std::string& text);

}  // namespace corvane::cli
