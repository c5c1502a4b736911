// SPDX-License-Identifier: Apache-2.0
#include "flash/flash_messages.h"

namespace corvane {

std::string_view StageText(FlashStage stage) {
  switch (stage) {
    case FlashStage::Opening:
      return kStatusOpening;
    case FlashStage::Reading:
      return kStatusReading;
    case FlashStage::Checking:
      return kStatusChecking;
    case FlashStage::Contacting:
      return kStatusContacting;
    case FlashStage::Comparing:
      return kStatusComparing;
    case FlashStage::Downloading:
      return kStatusDownloading;
    case FlashStage::Programming:
      return kStatusProgramming;
    case FlashStage::Verifying:
      return kStatusVerifying;
    case FlashStage::Verified:
      return kStatusVerified;
  }
  return {};
}

std::string_view FailureMessage(FlashFailure failure) {
  switch (failure) {
    case FlashFailure::None:
    case FlashFailure::FileSystemError:
    case FlashFailure::Stopped:
      return {};
    case FlashFailure::NoSourceFile:
      return "No source file selected!";
    case FlashFailure::NoDeviceSelected:
      return "No device selected!";
    case FlashFailure::CannotOpenFile:
      return "Not able to open selected file";
    case FlashFailure::FileSize:
      return "File size error";
    case FlashFailure::NoImageMemory:
      return "Not able to alocate enough memory";
    case FlashFailure::ReadError:
      return "Read error";
    case FlashFailure::InvalidFile:
      return "Invalid file!";
    case FlashFailure::WrongChecksum:
      return "Wrong checksum!";
    case FlashFailure::CannotContactCamera:
      return "Error while contacting camera!";
    case FlashFailure::IncompatibleCamera:
      return "Binary file is incompatible with this type of camera!";
    case FlashFailure::DownloadFailed:
      return "Error while downlading data";
    case FlashFailure::NoVerificationMemory:
      return "Not able to allocate enough memory for verification";
    case FlashFailure::ReadBackFailed:
      return "Error while reading from device";
    case FlashFailure::VerificationFailed:
      return "Verification failed";
  }
  return {};
}

}  // namespace corvane
