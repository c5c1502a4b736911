// SPDX-License-Identifier: Apache-2.0
#include "cli/history/history_exit_code.h"

namespace corvane::cli {

// Sorts history failures into input, output and data errors. The kinds that concern content leave
// the switch by break and share the final return.
ExitCode HistoryExitCode(history::HistoryError::Kind kind) {
  using Kind = history::HistoryError::Kind;
  switch (kind) {
    case Kind::Missing:
    case Kind::CannotRead:
      return kExitNoInput;
    case Kind::CannotWrite:
      return kExitCantCreate;
    case Kind::NotHistory:
    case Kind::NewerSchema:
    case Kind::BadLine:
      break;
  }
  return kExitDataError;
}

}  // namespace corvane::cli
