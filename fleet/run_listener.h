// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the many-camera runs tell as they go, for each front end to show or
// keep in its own way. Threads: CameraAsked, StageReached, ProgressMade and
// FailureSeen come on the camera's own run thread, so the events of cameras flashed at
// once come at the same time. At a station the others (StationStarted,
// RunStarted, RunEnded, SilentDeviceFound, StationStopped) come on the
// thread that serves it, one at a time; for flash --all see
// RecordedCameras. For one camera they come in order: RunStarted,
// CameraAsked, its stages, RunEnded.
#include <cstdint>
#include <string>

#include "flash/flash_failure.h"
#include "flash/flash_progress.h"
#include "flash/flash_stage.h"
#include "fleet/run_record.h"
#include "fleet/silent_devices.h"

namespace corvane::fleet {

class RunListener {
 public:
  virtual ~RunListener() = default;
  // The image is loaded and checked; the station (or flash --all) flashes
  // cameras of `family`.
  virtual void StationStarted(std::int32_t /*family*/) {}
  // Knows the camera and where it sits; no more.
  virtual void RunStarted(const RunRecord& /*record*/) {}
  // The run's first exchange is over: the record has the camera's info when
  // it was asked for and answered. On the camera's own run thread.
  virtual void CameraAsked(const RunRecord& /*record*/) {}
  virtual void StageReached(std::uint32_t /*deviceNumber*/, FlashStage /*stage*/) {}
  // 0 ends a bar, as at each stage's end.
  virtual void ProgressMade(std::uint32_t /*deviceNumber*/, FlashProgress /*progress*/) {}
  // The flash run's failure with its own message, before the run ends.
  virtual void FailureSeen(std::uint32_t /*deviceNumber*/, FlashFailure /*failure*/,
                           const std::string& /*message*/) {}
  // The whole record.
  virtual void RunEnded(const RunRecord& /*record*/) {}
  // A device with the camera's USB ids arrived and did not answer: it is
  // not flashed. Told once per plugging in.
  virtual void SilentDeviceFound(const SilentDevice& /*device*/) {}
  // No run is under way any more; `cause` is the stop's.
  virtual void StationStopped(int /*cause*/) {}
};

}  // namespace corvane::fleet
