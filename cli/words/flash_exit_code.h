// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which exit code ends a flash run, by the way the run ended.
#include "cli/words/exit_codes.h"
#include "flash/flash_update.h"

namespace corvane::cli {

ExitCode FlashExitCode(FlashFailure failure);

}  // namespace corvane::cli
