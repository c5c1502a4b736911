// SPDX-License-Identifier: Apache-2.0
#pragma once
// How a flash run, or one of its steps, ended.
#include <cstdint>
#include <optional>

#include "flash/flash_failure.h"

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
  // A success of its own: the flash held the image already, nothing was written.
  bool alreadyCurrent = false;
  bool succeeded() const { return failure == FlashFailure::None; }
};

}  // namespace corvane
