// SPDX-License-Identifier: Apache-2.0
#pragma once
// The command line's exit codes, in the sysexits tradition: one code per kind
// of failure, so that scripts can tell them apart.
namespace corvane::cli {

enum ExitCode : int {
  kExitOk = 0,             // done: an intact image, a verified update
  kExitUsage = 64,         // the command line is wrong, or names no single camera
  kExitDataError = 65,     // the image is unfit: empty, no marker, wrong checksum, other family
  kExitNoInput = 66,       // the input file cannot be opened or read
  kExitNoDevice = 68,      // no camera with the given deviceNumber is attached
  kExitUnavailable = 69,   // no camera attached, or USB cannot be used; driver install off Windows
  kExitSoftware = 70,      // an internal error
  kExitOsError = 71,       // the system refused: no memory
  kExitCantCreate = 73,    // an output file cannot be created
  kExitVerifyFailed = 74,  // the camera's flash does not read back as the file
  kExitOutputLost = 75,    // stdout, stderr or the capture could not be written completely
  kExitProtocol = 76,      // the camera did not answer as it should
  kExitNoPermission = 77,  // a camera may not be opened; driver install not elevated
  kExitNoArrival = 78,     // flash --wait: no camera was plugged in within the time
};

}  // namespace corvane::cli
