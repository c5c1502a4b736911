// SPDX-License-Identifier: Apache-2.0
#include "cli/views/page_camera_names.h"

#include "cli/views/flash_json.h"
#include "cli/words/camera_info_text.h"

namespace corvane::cli {

// Feeds the page one `camera` event per record it is told of, with an empty cameraInfo when the
// record holds none.
void PageCameraNames::CameraAsked(const fleet::RunRecord& record) {
  if (!feed_) return;
  nlohmann::json event = {
      {"event", "camera"},
      {"cameraInfo", record.cameraInfo ? CameraInfoText(record.cameraInfo->data()) : ""}};
  TagCamera(event, record.deviceNumber, record.portPath);
  feed_(event);
}

}  // namespace corvane::cli
