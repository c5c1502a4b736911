// SPDX-License-Identifier: Apache-2.0
#pragma once
// The views of flash --all as the command sees them once the cameras' runs
// are over: what each run ended with, for the summary.
#include <cstdint>
#include <string>

#include "cli/words/flash_words.h"
#include "flash/flash_cameras.h"

namespace corvane::cli {

class CameraRunViews : public CameraViews {
 public:
  // The words for how the camera's run ended: for a verified update, its
  // verdict as the line and no hint.
  virtual FailureWords WordsOf(const CameraRun& run) const = 0;
};

// A camera of another family than the image's is left alone, not failed.
inline bool Skipped(const CameraRun& run) {
  return run.outcome.failure == FlashFailure::IncompatibleCamera;
}

}  // namespace corvane::cli
