// SPDX-License-Identifier: Apache-2.0
#include "cli/views/cameras_page.h"

namespace corvane::cli {

// Passes each run told to listeners_ on to names_ and view_; view_ writes to events_, which is
// built not to print.
CamerasPage::CamerasPage(const StationEventFeed& feed, TransferFailures& failures,
                         const std::string& path)
    : feed_(feed), events_(feed, false), view_(events_, failures, path), names_(feed) {
  listeners_.Add(names_);
  listeners_.Add(view_);
}

void CamerasPage::End(const std::vector<fleet::SilentDevice>& silent, const nlohmann::json& last) {
  // `last` ends the page's run, so the silent devices have to be told before it.
  for (const fleet::SilentDevice& device : silent) listeners_.SilentDeviceFound(device);
  feed_(last);
}

}  // namespace corvane::cli
