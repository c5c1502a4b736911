// SPDX-License-Identifier: Apache-2.0
// Preloaded into corvane-cli by the page tests: the first flush of stdout
// whose pending bytes hold the text CORVANE_HOLD_AT_WRITE holds the flushing
// thread before they are written, while the program's other threads (the
// page's server) go on. The thread says so on the named pipe
// CORVANE_HOLD_PIPE, then waits until the test opens the pipe for writing
// and closes it.
#include <dlfcn.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

void HoldOn(const char* pipe) {
  const int said = ::open(pipe, O_WRONLY);
  if (said < 0) return;
  const bool written = ::write(said, "h", 1) == 1;
  ::close(said);
  if (!written) return;
  const int release = ::open(pipe, O_RDONLY);
  char byte;
  while (release >= 0 && ::read(release, &byte, 1) > 0) {
  }
  if (release >= 0) ::close(release);
}

}  // namespace

extern "C" int fflush(std::FILE* stream) {
  using Flush = int (*)(std::FILE*);
  static const auto next = reinterpret_cast<Flush>(::dlsym(RTLD_NEXT, "fflush"));
  static std::atomic<bool> held{false};
  const char* text = std::getenv("CORVANE_HOLD_AT_WRITE");
  const char* pipe = std::getenv("CORVANE_HOLD_PIPE");
  if (stream == stdout && text && pipe && !held.load()) {
    const char* pending = stream->_IO_write_base;
    const std::size_t size = static_cast<std::size_t>(stream->_IO_write_ptr - pending);
    if (::memmem(pending, size, text, ::strlen(text)) != nullptr && !held.exchange(true)) {
      HoldOn(pipe);
    }
  }
  return next(stream);
}
