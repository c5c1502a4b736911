// SPDX-License-Identifier: Apache-2.0
#pragma once
// flash --all's runs on the page (--serve), told as the station tells its
// own: the family once the image is checked, each camera's name, stages,
// progress and verdict tagged with its deviceNumber and port path, then the
// devices that did not answer and the command's last event. The command's
// own lines and JSON Lines are untouched by it.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/views/page_camera_names.h"
#include "cli/views/station_json_lines.h"
#include "cli/views/station_output.h"
#include "cli/views/station_view.h"
#include "cli/words/transfer_failures.h"
#include "fleet/run_fan_out.h"
#include "fleet/silent_devices.h"

namespace corvane::cli {

class CamerasPage {
 public:
  CamerasPage(const StationEventFeed& feed, TransferFailures& failures, const std::string& path);

  // To be told the runs (RecordedCameras).
  fleet::RunListener& Listener() { return listeners_; }
  // The runs are over: `silent` told, then `last` (the summary, or the
  // image's result when it failed its checks), which ends the page's run.
  void End(const std::vector<fleet::SilentDevice>& silent, const nlohmann::json& last);

 private:
  const StationEventFeed& feed_;
  StationJsonLines events_;
  StationView view_;
  PageCameraNames names_;
  fleet::RunFanOut listeners_;
};

}  // namespace corvane::cli
