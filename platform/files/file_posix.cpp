// SPDX-License-Identifier: Apache-2.0
#include "platform/files/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files/file_gate.h"

namespace corvane {

namespace {

// The largest count one read() call moves on Linux.
constexpr std::uint64_t kMaxReadChunk = 0x7ffff000;

}  // namespace

FileError FileError::FromCode(int code) {
  char buffer[256];
  // The GNU strerror_r returns the text, which need not be in `buffer`.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  return FileError{code, text};
}

FileError ReadOnlyFile::Open(const std::string& path) {
  Abort();
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) return FileError::FromCode(errno);
  struct stat status;
  int error = ::fstat(descriptor, &status) != 0 ? errno : 0;
  if (error == 0 && S_ISDIR(status.st_mode)) error = EISDIR;
  if (error != 0) {
    ::close(descriptor);
    return FileError::FromCode(error);
  }
  // Non-blocking was only for the open itself.
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags >= 0) ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
  descriptor_ = descriptor;
  return {};
}

FileError ReadOnlyFile::Length(std::uint64_t* length) {
  if (!IsOpen()) return FileError::FromCode(EBADF);
  if (const int planned = PlannedFileError(FileOperation::Length)) {
    return FileError::FromCode(planned);
  }
  struct stat status;
  if (::fstat(descriptor_, &status) != 0) return FileError::FromCode(errno);
  *length = static_cast<std::uint64_t>(status.st_size);
  return {};
}

FileError ReadOnlyFile::Read(void* buffer, std::uint64_t size, std::uint64_t* got) {
  *got = 0;
  if (!IsOpen()) return FileError::FromCode(EBADF);
  if (const int planned = PlannedFileError(FileOperation::Read)) {
    return FileError::FromCode(planned);
  }
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  while (*got < size) {
    const std::uint64_t chunk = std::min(size - *got, kMaxReadChunk);
    const ssize_t moved = ::read(descriptor_, bytes + *got, chunk);
    if (moved < 0) {
      if (errno == EINTR) continue;
      return FileError::FromCode(errno);
    }
    if (moved == 0) break;
    *got += static_cast<std::uint64_t>(moved);
  }
  return {};
}

FileError ReadOnlyFile::Close() {
  if (!IsOpen()) return FileError::FromCode(EBADF);
  const int descriptor = descriptor_;
  descriptor_ = -1;
  const int planned = PlannedFileError(FileOperation::Close);
  // On Linux the descriptor is gone after close() whatever it reports, so it
  // is never closed twice.
  const int error = ::close(descriptor) != 0 ? errno : 0;
  if (planned != 0) return FileError::FromCode(planned);
  return error != 0 ? FileError::FromCode(error) : FileError{};
}

void ReadOnlyFile::Abort() {
  if (!IsOpen()) return;
  ::close(descriptor_);
  descriptor_ = -1;
}

}  // namespace corvane
