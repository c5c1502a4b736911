// SPDX-License-Identifier: Apache-2.0
#include "cli/words/flash_exit_code.h"

#include "cli/commands/flash_interruption.h"

namespace corvane::cli {

// Sorts the ways a flash run can fail into the exit codes, several failures sharing one code where
// a script would treat them alike.
ExitCode FlashExitCode(FlashFailure failure) {
  switch (failure) {
    case FlashFailure::None:
      return kExitOk;
    case FlashFailure::NoSourceFile:
    case FlashFailure::NoDeviceSelected:
      return kExitUsage;
    case FlashFailure::CannotOpenFile:
    case FlashFailure::ReadError:
    case FlashFailure::FileSystemError:
      return kExitNoInput;
    case FlashFailure::FileSize:
    case FlashFailure::InvalidFile:
    case FlashFailure::WrongChecksum:
    case FlashFailure::IncompatibleCamera:
      return kExitDataError;
    case FlashFailure::NoImageMemory:
    case FlashFailure::NoVerificationMemory:
      return kExitOsError;
    // A stall, a timeout and an unplugged camera all end as 76 here; only the message's words tell
    // them apart.
    case FlashFailure::CannotContactCamera:
    case FlashFailure::DownloadFailed:
    case FlashFailure::ReadBackFailed:
      return kExitProtocol;
    case FlashFailure::VerificationFailed:
      return kExitVerifyFailed;
    case FlashFailure::Stopped:
      // 130 or 143, as the program ends after a stop.
      return static_cast<ExitCode>(InterruptedExitCode(FlashInterruption::StopAsked()));
  }
  // The switch has no default, so a compiler can warn of a failure without a case; at run time
  // such a value ends as 70.
  return kExitSoftware;
}

}  // namespace corvane::cli
