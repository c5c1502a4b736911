// SPDX-License-Identifier: Apache-2.0
#include "fleet/run_fan_out.h"

namespace corvane::fleet {

void RunFanOut::StationStarted(std::int32_t family) {
  for (RunListener* listener : listeners_) listener->StationStarted(family);
}

void RunFanOut::RunStarted(const RunRecord& record) {
  for (RunListener* listener : listeners_) listener->RunStarted(record);
}

void RunFanOut::CameraAsked(const RunRecord& record) {
  for (RunListener* listener : listeners_) listener->CameraAsked(record);
}

void RunFanOut::StageReached(std::uint32_t deviceNumber, FlashStage stage) {
  for (RunListener* listener : listeners_) listener->StageReached(deviceNumber, stage);
}

void RunFanOut::ProgressMade(std::uint32_t deviceNumber, FlashProgress progress) {
  for (RunListener* listener : listeners_) listener->ProgressMade(deviceNumber, progress);
}

void RunFanOut::FailureSeen(std::uint32_t deviceNumber, FlashFailure failure,
                            const std::string& message) {
  for (RunListener* listener : listeners_) listener->FailureSeen(deviceNumber, failure, message);
}

void RunFanOut::RunEnded(const RunRecord& record) {
  for (RunListener* listener : listeners_) listener->RunEnded(record);
}

void RunFanOut::SilentDeviceFound(const SilentDevice& device) {
  for (RunListener* listener : listeners_) listener->SilentDeviceFound(device);
}

void RunFanOut::StationStopped(int cause) {
  for (RunListener* listener : listeners_) listener->StationStopped(cause);
}

}  // namespace corvane::fleet
