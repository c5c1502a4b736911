// SPDX-License-Identifier: Apache-2.0
#include "platform/process/process_guards.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace corvane {

// EBADF from F_GETFD marks a closed descriptor; with SIGXFSZ ignored, a write past the limit fails
// with EFBIG.
bool ReopenIfClosed(int descriptor, bool forWriting) {
  if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) return false;
  const int opened = ::open("/dev/null", forWriting ? O_WRONLY : O_RDONLY);
  // open takes the lowest free number: with 0 and 1 closed, a call for 1 gets 0 and must move it.
  if (opened >= 0 && opened != descriptor) {
    ::dup2(opened, descriptor);
    ::close(opened);
  }
  return true;
}

void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace corvane
