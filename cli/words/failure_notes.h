// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a view notes of a run's failure as it happens, for the words the
// command prints once the run is over (a difference is known only then).
// For a step with the camera it notes the cause: the camera's last transfer
// that failed since the stage began, or that the camera is gone.
#include <cstdint>
#include <string>

#include "cli/words/flash_words.h"
#include "cli/words/transfer_failures.h"
#include "flash/flash_failure.h"
#include "flash/flash_stage.h"

namespace corvane::cli {

class FailureNotes {
 public:
  FailureNotes(TransferFailures& failures, std::string path, std::uint32_t deviceNumber)
      : failures_(failures), path_(std::move(path)), deviceNumber_(deviceNumber) {}

  void Entered(FlashStage stage);
  // `message` is what the sequence showed (for FileSystemError the system's
  // own text).
  void Failed(FlashFailure failure, const std::string& message);
  const FailureFacts& facts() const { return facts_; }
  // CauseWords for the camera now.
  std::string CameraCauseWords() const;

 private:
  std::optional<DWORD> LastFailure() const;
  bool StillAttached() const;

  TransferFailures& failures_;
  std::string path_;
  std::uint32_t deviceNumber_;
  WDU_DEVICE_HANDLE device_ = nullptr;  // found as the camera is contacted
  FailureFacts facts_;
};

}  // namespace corvane::cli
