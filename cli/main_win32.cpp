// SPDX-License-Identifier: Apache-2.0
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/options/command_line.h"
#include "platform/process/console_code_page.h"
#include "platform/process/interruption_handlers.h"
#include "platform/wide_text.h"

// The arguments arrive as UTF-16 and go on as UTF-8, like every text of ours;
// the console is told that the output is UTF-8 too, until the program ends.
int wmain(int argc, wchar_t** argv) {
  corvane::UseUtf8ConsoleOutput();
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(corvane::Utf8FromWide(argv[i]));
  std::vector<char*> pointers;
  for (auto& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  const int code = corvane::cli::RunCommandLine(argc, pointers.data());
  std::fflush(nullptr);
  corvane::EndingWritten();
  return code;
}
