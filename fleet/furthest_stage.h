// SPDX-License-Identifier: Apache-2.0
#pragma once
// The stage of every camera being flashed, so that a stop request knows how
// far the run furthest along has got, and that no camera is being written
// once the last run ended. Safe from every run's thread.
#include <cstdint>
#include <map>
#include <mutex>

#include "flash/flash_stage.h"

namespace corvane::fleet {

class FurthestStage {
 public:
  void Reached(std::uint32_t deviceNumber, FlashStage stage);
  void Ended(std::uint32_t deviceNumber);

 private:
  void ApplyLocked();
  std::mutex mutex_;
  std::map<std::uint32_t, FlashStage> stages_;
};

}  // namespace corvane::fleet
