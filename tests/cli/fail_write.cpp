// SPDX-License-Identifier: Apache-2.0
// Preloaded into corvane-cli by the seal tests: writes to files whose path
// begins with CORVANE_FAIL_WRITE_DIR go through for their first 16 bytes,
// then fail with the error CORVANE_FAIL_WRITE names (ENOSPC or EFBIG), as a
// disk that fills up or a file system's size limit would make them.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kBytesLetThrough = 16;

bool Doomed(int descriptor) {
  const char* dir = std::getenv("CORVANE_FAIL_WRITE_DIR");
  if (!dir || !std::getenv("CORVANE_FAIL_WRITE")) return false;
  char path[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
  const ssize_t length = ::readlink(link.c_str(), path, sizeof path - 1);
  return length > 0 && std::strncmp(path, dir, std::strlen(dir)) == 0;
}

int ErrorNamed(const char* name) {
  return std::strcmp(name, "EFBIG") == 0 ? EFBIG : ENOSPC;
}

}  // namespace

extern "C" ssize_t write(int descriptor, const void* data, std::size_t size) {
  using Write = ssize_t (*)(int, const void*, std::size_t);
  static const auto next = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
  static std::size_t letThrough = kBytesLetThrough;
  if (!Doomed(descriptor)) return next(descriptor, data, size);
  if (letThrough == 0) {
    errno = ErrorNamed(std::getenv("CORVANE_FAIL_WRITE"));
    return -1;
  }
  const ssize_t moved = next(descriptor, data, size < letThrough ? size : letThrough);
  if (moved > 0) letThrough -= static_cast<std::size_t>(moved);
  return moved;
}
