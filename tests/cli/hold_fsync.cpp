// Preloaded into corvane-cli by the interruption tests: the process's first
// fsync says so on the named pipe CORVANE_HOLD_FSYNC and then waits for a
// signal, so that a test can interrupt seal at a known point, with its
// temporary file created and written.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

extern "C" int fsync(int descriptor) {
  if (const char* pipe = std::getenv("CORVANE_HOLD_FSYNC")) {
    const int held = ::open(pipe, O_WRONLY);
    if (held >= 0 && ::write(held, "h", 1) == 1) {
      for (;;) ::pause();
    }
  }
  using Fsync = int (*)(int);
  const auto next = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  return next(descriptor);
}
