// SPDX-License-Identifier: Apache-2.0
#pragma once
// The exit code of each kind of history failure, for `history` and for the
// runs that write one (--history).
#include "cli/words/exit_codes.h"
#include "history/history_error.h"

namespace corvane::cli {

ExitCode HistoryExitCode(history::HistoryError::Kind kind);

}  // namespace corvane::cli
