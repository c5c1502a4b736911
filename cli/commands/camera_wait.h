// SPDX-License-Identifier: Apache-2.0
#pragma once
// flash --wait: when the camera to flash is not attached, sleep until the
// kit reports its arrival, as fleet/camera_wait.h waits. Without --device
// that is a camera of the image's family: one of another family is passed
// over, with a line (or JSON line) saying so, and the wait goes on. With
// --port, cameras elsewhere are not looked at.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/session/usb_session.h"

namespace corvane::cli {

struct WaitRequest {
  std::string imagePath;
  std::optional<std::uint32_t> seconds;  // nothing: no limit
  std::optional<std::string> device;     // the --device text
  bool quiet = false;                    // no line while waiting
  bool json = false;                     // events as JSON Lines
  std::vector<std::string> ports;        // --port: only cameras on these port paths
};

// The --device text that names the camera to flash: the one given, the
// only attached camera of the image's family, or the first of that family to
// arrive. Nothing when several of the family are attached, so that the
// camera choice says so. Throws Failure: kExitDataError for an unfit image
// (checked before any wait), kExitNoArrival when the time is up.
std::optional<std::string> WaitForCamera(UsbSession& session, const WaitRequest& request);

// The limit of a --wait value in seconds; nothing for 0 (no limit). Throws
// Failure (kExitUsage) when it is no number of seconds.
std::optional<std::uint32_t> ParseWaitSeconds(const std::string& text);

}  // namespace corvane::cli
