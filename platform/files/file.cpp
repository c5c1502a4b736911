// SPDX-License-Identifier: Apache-2.0
#include "platform/files/file.h"

#include <atomic>

#include "platform/files/file_gate.h"

namespace corvane {
namespace {

std::atomic<FileOperationGate*> gate{nullptr};

}  // namespace

int PlannedFileError(FileOperation operation) {
  FileOperationGate* current = gate.load();
  return current == nullptr ? 0 : current->PlannedError(operation);
}

void SetFileOperationGate(FileOperationGate* newGate) {
  gate.store(newGate);
}

}  // namespace corvane
