// SPDX-License-Identifier: Apache-2.0
#pragma once
// Several listeners on the same runs: the terminal's lines, the JSON Lines,
// the log and whoever else keeps them, each told every event in turn, on the
// thread the event came on (see RunListener).
#include <vector>

#include "fleet/run_listener.h"

namespace corvane::fleet {

// Tells each event to every listener added, in the order added.
class RunFanOut : public RunListener {
 public:
  // `listener` must outlive the fan-out's use.
  void Add(RunListener& listener) { listeners_.push_back(&listener); }

  void StationStarted(std::int32_t family) override;
  void RunStarted(const RunRecord& record) override;
  void CameraAsked(const RunRecord& record) override;
  void StageReached(std::uint32_t deviceNumber, FlashStage stage) override;
  void ProgressMade(std::uint32_t deviceNumber, FlashProgress progress) override;
  void FailureSeen(std::uint32_t deviceNumber, FlashFailure failure,
                   const std::string& message) override;
  void RunEnded(const RunRecord& record) override;
  void SilentDeviceFound(const SilentDevice& device) override;
  void StationStopped(int cause) override;

 private:
  std::vector<RunListener*> listeners_;
};

}  // namespace corvane::fleet
