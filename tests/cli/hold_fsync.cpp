// SPDX-License-Identifier: Apache-2.0
// Preloaded into corvane-cli by the interruption tests: the process's first
// fsync says so on the named pipe CORVANE_HOLD_FSYNC and then waits for a
// signal, so that a test can interrupt seal at a known point, with its
// temporary file created and written.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <initializer_list>

extern "C" int fsync(int descriptor) {
  if (const char* pipe = std::getenv("CORVANE_HOLD_FSYNC")) {
    // The signals stay pending until the wait, wherever they arrive (the
    // thread sanitizer defers signals that come outside a blocking call).
    sigset_t interruptions, none;
    sigemptyset(&interruptions);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&interruptions, signal);
    sigemptyset(&none);
    ::sigprocmask(SIG_BLOCK, &interruptions, nullptr);
    const int held = ::open(pipe, O_WRONLY);
    if (held >= 0 && ::write(held, "h", 1) == 1) {
      for (;;) {
        ::sigsuspend(&none);
        // The handler re-raises its signal to end the program: let it in.
        ::sigprocmask(SIG_UNBLOCK, &interruptions, nullptr);
      }
    }
  }
  using Fsync = int (*)(int);
  const auto next = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  return next(descriptor);
}
