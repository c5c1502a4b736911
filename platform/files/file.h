// SPDX-License-Identifier: Apache-2.0
#pragma once
// Read-only file access behind one seam. Every operating-system failure comes
// back with the system's own text for it; a gate lets tests make the length,
// a read or the close fail with a chosen error.
#include <cstdint>
#include <string>

namespace corvane {

// An operating-system failure; code 0 means none.
struct FileError {
  int code = 0;      // the errno value
  std::string text;  // the system's text for it

  static FileError FromCode(int code);
  explicit operator bool() const { return code != 0; }
};

class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile() { Abort(); }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Fails for a missing or unreadable path and for a directory. Opening never
  // waits for another program (a named pipe without a writer opens at once).
  FileError Open(const std::string& path);
  bool IsOpen() const { return descriptor_ >= 0; }

  FileError Length(std::uint64_t* length);
  // Reads up to `size` bytes as one request; `*got` is short only at the end
  // of the file. `*got` holds what arrived, also on failure.
  FileError Read(void* buffer, std::uint64_t size, std::uint64_t* got);
  // The file is released even when the system reports a failure.
  FileError Close();
  // Closes without reporting anything; does nothing when not open.
  void Abort();

 private:
  int descriptor_ = -1;
};

// Asked before Length, Read or Close reaches the system, so that tests can
// make one fail with a chosen errno; 0 lets it go ahead. Close still releases
// the file when it is made to fail.
enum class FileOperation { Length, Read, Close };
class FileOperationGate {
 public:
  virtual ~FileOperationGate() = default;
  virtual int PlannedError(FileOperation operation) = 0;
};
// Puts `gate` in front of every file (null: none).
void SetFileOperationGate(FileOperationGate* gate);

}  // namespace corvane
