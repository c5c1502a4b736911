/*
 * Puts the new content in a temporary file beside the target and renames it over the target once
 * it is written and synced. ReplaceFile runs the steps in order and keeps the first error in one
 * variable; after a failure it removes the temporary file and throws through CannotWrite. Both
 * names lie in one directory because rename() cannot cross file systems.
 */
#include "cli/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/failure.h"

namespace corvane::cli {
namespace {

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  // Without a slash, npos + 1 wraps to 0 and the whole path is the name; a trailing slash gives an
  // empty name.
  return path.substr(path.find_last_of('/') + 1);
}

[[noreturn]] void CannotWrite(const std::string& path, int error) {
  throw Failure(kExitCantCreate, "cannot write " + path + ": " + std::strerror(error));
}

bool WriteAll(int descriptor, const std::vector<std::uint8_t>& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t moved = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (moved < 0 && errno == EINTR) continue;
    if (moved <= 0) return false;
    written += static_cast<std::size_t>(moved);
  }
  return true;
}

// The permissions a newly created file gets under the process's umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (BaseNameOf(path).empty()) CannotWrite(path, EISDIR);
  // "out/a.bin" gives "out/.a.bin.XXXXXX"; mkstemp replaces the X's in place, so this string then
  // holds the real name.
  std::string temporary = DirectoryOf(path) + "/." + BaseNameOf(path) + ".XXXXXX";
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) CannotWrite(path, errno);

  int error = 0;
  if (::fchmod(descriptor, NewFileMode()) != 0 || !WriteAll(descriptor, bytes) ||
      ::fsync(descriptor) != 0) {
    error = errno ? errno : EIO;
  }
  if (::close(descriptor) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    CannotWrite(path, error);
  }
}

}  // namespace corvane::cli
