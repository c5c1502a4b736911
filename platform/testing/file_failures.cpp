// SPDX-License-Identifier: Apache-2.0
#include "platform/testing/file_failures.h"

#include <atomic>

namespace corvane {
namespace {

// One planned errno per operation; 0 when none is planned.
class PlannedFailures : public FileOperationGate {
 public:
  int PlannedError(FileOperation operation) override {
    // Reading and clearing in one atomic step lets a planned error strike one operation, even when
    // several threads ask at once.
    return planned[static_cast<int>(operation)].exchange(0);
  }

  // Indexed by the FileOperation value, which must therefore stay within 0 to 2.
  std::atomic<int> planned[3];
};

PlannedFailures& Gate() {
  // Installed on first use and never deleted, so the file seam's pointer stays valid until exit.
  static PlannedFailures* gate = [] {
    auto* made = new PlannedFailures;
    SetFileOperationGate(made);
    return made;
  }();
  return *gate;
}

}  // namespace

void FailNextFileOperation(FileOperation operation, int error) {
  Gate().planned[static_cast<int>(operation)] = error;
}

void ClearFileFailures() {
  for (auto& planned : Gate().planned) planned = 0;
}

}  // namespace corvane
