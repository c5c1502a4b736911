// SPDX-License-Identifier: Apache-2.0
#pragma once
// Planned file failures for tests, through the file seam's gate.
#include "platform/files/file.h"

namespace corvane {

// The next Length, Read or Close on any file fails with `error` (an errno
// value) without asking the system; Close still releases the file.
void FailNextFileOperation(FileOperation operation, int error);
void ClearFileFailures();

class ScopedFileFailure {
 public:
  ScopedFileFailure(FileOperation operation, int error) { FailNextFileOperation(operation, error); }
  ~ScopedFileFailure() { ClearFileFailures(); }
  ScopedFileFailure(const ScopedFileFailure&) = delete;
  ScopedFileFailure& operator=(const ScopedFileFailure&) = delete;
};

}  // namespace corvane
