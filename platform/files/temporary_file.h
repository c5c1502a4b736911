// SPDX-License-Identifier: Apache-2.0
#pragma once
// A hidden temporary file next to its target, removed on every way out of
// the program that can still run code: an exception, a write error (a full
// disk, a file-size limit) and SIGINT, SIGTERM or SIGHUP, after which the
// signal ends the program as it would have. While it exists, a file-size
// limit gives EFBIG instead of SIGXFSZ, so that it too takes the error path.
#include <csignal>
#include <string>

namespace corvane {

class TemporaryFile {
 public:
  // Creates ".NAME.XXXXXX" in `target`'s directory. Throws FileWriteError
  // when it cannot.
  explicit TemporaryFile(const std::string& target);
  ~TemporaryFile();  // removes the file unless it was renamed
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int descriptor() const { return descriptor_; }
  // Closes the file and renames it to the target; returns 0 or an errno value.
  int CloseAndRename();

  static constexpr int kSignalCount = 4;

 private:
  void Restore();

  std::string target_;
  std::string path_;
  int descriptor_ = -1;
  struct sigaction previous_[kSignalCount];
};

}  // namespace corvane
