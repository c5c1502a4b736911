// SPDX-License-Identifier: Apache-2.0
#include "cli/views/terminal_columns.h"

#include <io.h>
#include <windows.h>

namespace corvane::cli {

// Takes the width from the console window behind the stream, or 80 if there is none.
int TerminalColumns(std::FILE* out) {
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(out)));
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(handle, &info)) return 80;
  // Both edges are inclusive: Left 0 and Right 119 make 120 columns.
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  return columns > 0 ? columns : 80;
}

}  // namespace corvane::cli
