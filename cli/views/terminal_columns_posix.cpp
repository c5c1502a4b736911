// SPDX-License-Identifier: Apache-2.0
#include "cli/views/terminal_columns.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace corvane::cli {

// Asks the terminal for its width with TIOCGWINSZ; a non-terminal, a failed call and a zero width
// all give 80.
int TerminalColumns(std::FILE* out) {
  winsize size{};
  const int fd = fileno(out);
  if (isatty(fd) != 1 || ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
  return size.ws_col;
}

}  // namespace corvane::cli
