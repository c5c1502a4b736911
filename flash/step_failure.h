// SPDX-License-Identifier: Apache-2.0
#pragma once
// How a step ends a run: it shows the failure's message, while whatever the
// run holds is still held, and returns the failure as its outcome.
#include "flash/flash_outcome.h"
#include "flash/flash_view.h"
#include "platform/files/file.h"

namespace corvane {

FlashOutcome Fail(FlashView& view, FlashFailure failure);
// A transfer with the camera failed: `failure`, unless the run was stopped
// (run_stop.h), whose refused transfer it was.
FlashOutcome FailTransfer(FlashView& view, FlashFailure failure);
// A file operation the system refused, shown with the system's own text.
FlashOutcome FailWithSystemError(FlashView& view, const FileError& error);

}  // namespace corvane
