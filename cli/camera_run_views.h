// SPDX-License-Identifier: Apache-2.0
#pragma once
// The views of flash --all as the command sees them once the cameras' runs
// are over: what each run ended with, for the summary.
#include <cstdint>
#include <string>

#include "flash/flash_cameras.h"

namespace corvane::cli {

class CameraRunViews : public CameraViews {
 public:
  // The message the camera's run ended with; empty after a verified update.
  virtual std::string MessageOf(std::uint32_t deviceNumber) const = 0;
};

// A camera of another family than the image's is left alone, not failed.
inline bool Skipped(const CameraRun& run) {
  return run.outcome.failure == FlashFailure::IncompatibleCamera;
}

}  // namespace corvane::cli
