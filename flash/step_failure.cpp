// SPDX-License-Identifier: Apache-2.0
#include "flash/step_failure.h"

#include <string>

#include "flash/flash_messages.h"
#include "flash/run_stop.h"

namespace corvane {

// Ends a step by showing a failure on the view first and then returning it as an outcome without a
// difference, which VerifyFlash fills in itself.
FlashOutcome Fail(FlashView& view, FlashFailure failure) {
  view.ShowFailure(failure, std::string(FailureMessage(failure)));
  return FlashOutcome{failure, std::nullopt};
}

FlashOutcome FailTransfer(FlashView& view, FlashFailure failure) {
  return Fail(view, RunStopped() ? FlashFailure::Stopped : failure);
}

FlashOutcome FailWithSystemError(FlashView& view, const FileError& error) {
  view.ShowFailure(FlashFailure::FileSystemError, error.text);
  return FlashOutcome{FlashFailure::FileSystemError, std::nullopt};
}

}  // namespace corvane
