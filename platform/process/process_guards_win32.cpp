// SPDX-License-Identifier: Apache-2.0
#include "platform/process/process_guards.h"

#include <fcntl.h>
#include <io.h>

namespace corvane {

bool ReopenIfClosed(int descriptor, bool forWriting) {
  // A program started without a console or with a closed handle has no
  // operating-system handle behind the descriptor.
  if (::_get_osfhandle(descriptor) != -1) return false;
  const int opened = ::_open("NUL", (forWriting ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
  if (opened >= 0 && opened != descriptor) {
    ::_dup2(opened, descriptor);
    ::_close(opened);
  }
  return true;
}

// Windows has no file-size limit signal.
void IgnoreFileSizeSignal() {}

}  // namespace corvane
