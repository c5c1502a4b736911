// SPDX-License-Identifier: Apache-2.0
#pragma once
// Names each camera on the page (--serve) as its run begins: a `camera`
// event with its info, once the run has asked the camera for it.
#include "cli/views/station_output.h"
#include "fleet/run_listener.h"

namespace corvane::cli {

class PageCameraNames : public fleet::RunListener {
 public:
  // `feed` may be empty: then nothing is told.
  explicit PageCameraNames(const StationEventFeed& feed) : feed_(feed) {}
  void CameraAsked(const fleet::RunRecord& record) override;

 private:
  const StationEventFeed& feed_;
};

}  // namespace corvane::cli
