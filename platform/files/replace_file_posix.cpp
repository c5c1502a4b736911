// SPDX-License-Identifier: Apache-2.0
#include "platform/files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/file_write_error.h"
#include "platform/files/output_target.h"
#include "platform/files/temporary_file.h"

namespace corvane {
namespace {

[[noreturn]] void CannotWrite(const std::string& path, int error) {
  throw FileWriteError("cannot write " + path + ": " + std::strerror(error));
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

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename itself is durable only once the directory entry is on disk.
int SyncDirectory(const std::string& directory) {
  const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  const int error = ::fsync(descriptor) == 0 ? 0 : errno;
  ::close(descriptor);
  return error;
}

}  // namespace

void ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  if (path.empty() || path.back() == '/') CannotWrite(path, EISDIR);
  const std::string target = OutputTarget(path);
  TemporaryFile temporary(target);
  const int descriptor = temporary.descriptor();
  if (::fchmod(descriptor, NewFileMode()) != 0 || !WriteAll(descriptor, bytes) ||
      ::fsync(descriptor) != 0) {
    CannotWrite(path, errno ? errno : EIO);
  }
  if (const int error = temporary.CloseAndRename()) CannotWrite(path, error);
  if (const int error = SyncDirectory(DirectoryOf(target))) CannotWrite(path, error);
}

}  // namespace corvane
