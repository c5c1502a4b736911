// SPDX-License-Identifier: Apache-2.0
#include "fleet/furthest_stage.h"

#include <algorithm>

#include "fleet/stop_request.h"

namespace corvane::fleet {

void FurthestStage::Reached(std::uint32_t deviceNumber, FlashStage stage) {
  std::lock_guard lock(mutex_);
  stages_[deviceNumber] = stage;
  ApplyLocked();
}

void FurthestStage::Ended(std::uint32_t deviceNumber) {
  std::lock_guard lock(mutex_);
  stages_.erase(deviceNumber);
  ApplyLocked();
}

void FurthestStage::ApplyLocked() {
  FlashStage furthest = FlashStage::Opening;  // nothing is being written
  for (const auto& [camera, stage] : stages_) furthest = std::max(furthest, stage);
  StopRequest::Entered(furthest);
}

}  // namespace corvane::fleet
