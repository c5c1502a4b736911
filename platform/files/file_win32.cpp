// SPDX-License-Identifier: Apache-2.0
#include "platform/files/file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files/file_gate.h"
#include "platform/system_error_text.h"
#include "platform/wide_text.h"

namespace corvane {

namespace {

// The largest count one _read() call takes.
constexpr std::uint64_t kMaxReadChunk = 0x7ffff000;

bool IsDirectory(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The C runtime call that just failed, started with _doserrno at 0: the
// runtime keeps the Windows error it mapped to errno there, and that
// error's text is the system's own (the runtime's strerror is not).
FileError LastFailure() {
  const unsigned long systemError = _doserrno;
  if (systemError == 0) return FileError::FromCode(errno);
  return FileError{errno, SystemErrorText(systemError)};
}

}  // namespace

FileError FileError::FromCode(int code) {
  char buffer[256];
  strerror_s(buffer, sizeof buffer, code);
  return FileError{code, buffer};
}

FileError ReadOnlyFile::Open(const std::string& path) {
  Abort();
  const std::wstring wide = WideFromUtf8(path);
  if (IsDirectory(wide)) return FileError::FromCode(EISDIR);
  // Binary: text mode would turn CR LF into LF and stop at a 0x1A byte.
  _doserrno = 0;
  const int descriptor = ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (descriptor < 0) return LastFailure();
  descriptor_ = descriptor;
  return {};
}

FileError ReadOnlyFile::Length(std::uint64_t* length) {
  if (!IsOpen()) return FileError::FromCode(EBADF);
  if (const int planned = PlannedFileError(FileOperation::Length)) {
    return FileError::FromCode(planned);
  }
  struct _stat64 status;
  _doserrno = 0;
  if (::_fstat64(descriptor_, &status) != 0) return LastFailure();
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
    const auto chunk = static_cast<unsigned>(std::min(size - *got, kMaxReadChunk));
    _doserrno = 0;
    const int moved = ::_read(descriptor_, bytes + *got, chunk);
    if (moved < 0) return LastFailure();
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
  const int error = ::_close(descriptor) != 0 ? errno : 0;
  if (planned != 0) return FileError::FromCode(planned);
  return error != 0 ? FileError::FromCode(error) : FileError{};
}

void ReadOnlyFile::Abort() {
  if (!IsOpen()) return;
  ::_close(descriptor_);
  descriptor_ = -1;
}

}  // namespace corvane
