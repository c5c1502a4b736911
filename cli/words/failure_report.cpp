// SPDX-License-Identifier: Apache-2.0
#include "cli/words/failure_report.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli/options/program_name.h"
#include "cli/views/json_output.h"

namespace corvane::cli {

// Gives each exit code a word for scripts and prints a failure that ends the command.
// ReportFailure sends the message and any hint through PrintError first, then, when JSON is asked
// for, writes a document whose kind comes from ExitKindName. A new ExitCode therefore needs a case
// in that switch, or scripts read "unknown".
std::string ExitKindName(ExitCode code) {
  switch (code) {
    case kExitOk:
      return "none";
    case kExitUsage:
      return "usage";
    case kExitDataError:
      return "image-unfit";
    case kExitNoInput:
      return "no-input";
    case kExitNoDevice:
      return "no-device";
    case kExitUnavailable:
      return "unavailable";
    case kExitSoftware:
      return "internal";
    case kExitOsError:
      return "no-memory";
    case kExitCantCreate:
      return "cannot-create";
    case kExitVerifyFailed:
      return "verification-failed";
    case kExitOutputLost:
      return "output-lost";
    case kExitProtocol:
      return "protocol";
    case kExitNoPermission:
      return "no-permission";
    case kExitNoArrival:
      return "no-arrival";
  }
  // Reached by a value without an enumerator, such as the 130 that FlashExitCode casts to ExitCode
  // after a stop.
  return "unknown";
}

int ReportFailure(ExitCode code, const std::string& message, bool json, const std::string& hint) {
  PrintError(message);
  if (!hint.empty()) PrintError("hint: " + hint);
  if (json) {
    nlohmann::json document = {
        {"error", {{"kind", ExitKindName(code)}, {"message", message}, {"exitCode", code}}}};
    if (!hint.empty()) document["error"]["hint"] = hint;
    std::printf("%s\n", JsonText(document, -1).c_str());
    std::fflush(stdout);
  }
  return code;
}

}  // namespace corvane::cli
