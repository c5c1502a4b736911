#pragma once
// The update of one camera from one image file, end to end: load and check
// the file, check the camera's family, download, wait while the camera
// programs, read back and compare. Shown stage by stage through a FlashView.
#include <cstdint>
#include <optional>

#include "flash/flash_view.h"

namespace corvane {

// Why a run ended; one kind per failure message.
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
};

// The first byte where the camera's flash differs from the file.
struct FlashDifference {
  std::uint32_t offset;
  std::uint8_t expected;
  std::uint8_t found;
};

struct FlashOutcome {
  FlashFailure failure = FlashFailure::None;
  std::optional<FlashDifference> firstDifference;  // set for VerificationFailed
  bool succeeded() const { return failure == FlashFailure::None; }
};

// Runs on the caller's thread and blocks it until the run is over.
FlashOutcome RunFlashUpdate(FlashView& view);

}  // namespace corvane
