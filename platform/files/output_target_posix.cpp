// SPDX-License-Identifier: Apache-2.0
#include "platform/files/output_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/files/file_write_error.h"

namespace corvane {
namespace {

const char* KindText(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something";
}

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw FileWriteError("cannot write " + path + ": " + why);
}

std::string LinkTarget(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                             &std::free);
  if (!resolved) {
    Refuse(path,
           "it is a symbolic link that leads nowhere (" + std::string(std::strerror(errno)) + ")");
  }
  return resolved.get();
}

}  // namespace

std::string OutputTarget(const std::string& path) {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return path;
    Refuse(path, std::strerror(errno));
  }
  std::string target = path;
  if (S_ISLNK(status.st_mode)) {
    target = LinkTarget(path);
    if (::stat(target.c_str(), &status) != 0) Refuse(path, std::strerror(errno));
  }
  if (!S_ISREG(status.st_mode)) {
    const std::string kind = KindText(status.st_mode);
    Refuse(path, (target == path ? "it is " : "it leads to " + target + ", ") + kind +
                     ", not a regular file; it is left untouched");
  }
  return target;
}

}  // namespace corvane
