// SPDX-License-Identifier: Apache-2.0
#pragma once
// How a failure that ends the command is reported: one line on stderr and,
// for a command given --json, one JSON document on stdout,
// {"error": {"kind": ..., "message": ..., "exitCode": ...}}. A hint, when
// there is one, follows as a line of its own and as "hint".
#include <string>

#include "cli/words/exit_codes.h"

namespace corvane::cli {

// Returns `code`.
int ReportFailure(ExitCode code, const std::string& message, bool json,
                  const std::string& hint = "");

// The kind's stable name in JSON, e.g. "no-device" for kExitNoDevice.
std::string ExitKindName(ExitCode code);

}  // namespace corvane::cli
