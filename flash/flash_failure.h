// SPDX-License-Identifier: Apache-2.0
#pragma once
// Why a flash run ended; one kind per failure message, and the stop, which
// only the command line makes and words.
namespace corvane {

enum class FlashFailure {
  None,
  NoSourceFile,          // "No source file selected!"
  NoDeviceSelected,      // "No device selected!"
  CannotOpenFile,        // "Not able to open selected file"
  FileSize,              // "File size error"
  NoImageMemory,         // "Not able to alocate enough memory"
  ReadError,             // "Read error"
  FileSystemError,       // the operating system's own error text
  InvalidFile,           // "Invalid file!"
  WrongChecksum,         // "Wrong checksum!"
  CannotContactCamera,   // "Error while contacting camera!"
  IncompatibleCamera,    // "Binary file is incompatible with this type of camera!"
  DownloadFailed,        // "Error while downlading data"
  NoVerificationMemory,  // "Not able to allocate enough memory for verification"
  ReadBackFailed,        // "Error while reading from device"
  VerificationFailed,    // "Verification failed"
  Stopped,               // stopped from outside (run_stop.h); no message of the window's
};

}  // namespace corvane
