#pragma once
// The update of one camera from one image file, end to end: load and check
// the file, check the camera's family, download, wait while the camera
// programs, read back and compare. Shown stage by stage through a FlashView.
#include <cstdint>
#include <optional>

#include "flash/flash_failure.h"
#include "flash/flash_view.h"

namespace corvane {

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

// Takes its request from the view as the run starts. Runs on the caller's
// thread and blocks it until the run is over.
FlashOutcome RunFlashUpdate(FlashView& view);

}  // namespace corvane
