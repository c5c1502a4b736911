// SPDX-License-Identifier: Apache-2.0
// Preloaded into corvane-cli by the station tests: the first flush of stdout
// whose pending bytes hold the text CORVANE_SIGNAL_AT_WRITE raises SIGINT in
// the flushing thread before they are written, so that a Ctrl-C lands at
// exactly that point of the program (e.g. as a camera's verdict is about to
// come out). stdout is a pipe there, so each line waits in glibc's buffer
// for the command's fflush.
#include <dlfcn.h>
#include <string.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

extern "C" int fflush(std::FILE* stream) {
  using Flush = int (*)(std::FILE*);
  static const auto next = reinterpret_cast<Flush>(::dlsym(RTLD_NEXT, "fflush"));
  static std::atomic<bool> raised{false};
  const char* text = std::getenv("CORVANE_SIGNAL_AT_WRITE");
  if (stream == stdout && text && !raised.load()) {
    const char* pending = stream->_IO_write_base;
    const std::size_t size = static_cast<std::size_t>(stream->_IO_write_ptr - pending);
    if (::memmem(pending, size, text, ::strlen(text)) != nullptr && !raised.exchange(true)) {
      std::raise(SIGINT);
    }
  }
  return next(stream);
}
