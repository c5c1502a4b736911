// SPDX-License-Identifier: Apache-2.0
#include "fleet/run_record.h"

#include "link/commands.h"

namespace corvane::fleet {

std::optional<CameraInfo> AskCameraInfo(std::uint32_t deviceNumber) {
  CameraInfo info{};
  if (Failed(QueryCameraInfo(deviceNumber, info.data()))) return std::nullopt;
  return info;
}

RunEnding EndingOf(const FlashOutcome& outcome, FlashStage left, int stopCause) {
  if (outcome.succeeded()) return outcome.alreadyCurrent ? RunEnding::Current : RunEnding::Verified;
  if (outcome.failure == FlashFailure::IncompatibleCamera) return RunEnding::Skipped;
  // Stopped before the download, a run that then fails failed for itself.
  const bool stopped = left >= FlashStage::Downloading || outcome.failure == FlashFailure::Stopped;
  return stopCause != 0 && stopped ? RunEnding::Stopped : RunEnding::Failed;
}

}  // namespace corvane::fleet
