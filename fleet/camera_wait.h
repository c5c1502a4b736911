// SPDX-License-Identifier: Apache-2.0
#pragma once
// The wait for the camera to flash when it is not attached: sleeps until the
// source reports its arrival (hot-plug notifications, no polling). Without a
// deviceNumber that is a camera of the image's family: one of another family
// is passed over and the wait goes on. Cameras on ports the wait does not
// serve are not looked at. The listener is told on the waiting thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "fleet/camera_source.h"

namespace corvane::fleet {

struct WaitTarget {
  std::optional<std::uint32_t> deviceNumber;  // this camera; nothing: one of `family`
  std::int32_t family = -1;
  // Whether the wait looks at a camera at `portPath`.
  std::function<bool(const std::string& portPath)> serves;
  std::optional<std::uint32_t> seconds;  // nothing: no limit
};

class WaitListener {
 public:
  virtual ~WaitListener() = default;
  // No camera to flash is attached: the wait begins.
  virtual void Waiting() {}
  // Not the camera to flash: of `family`, or it did not tell (nothing).
  virtual void PassedOver(std::uint32_t /*deviceNumber*/, std::optional<std::int32_t> /*family*/) {}
};

struct WaitResult {
  enum class Kind {
    Found,
    Several,  // several of the family attached: the wait does not choose
    TimeUp,
  };
  Kind kind = Kind::Found;
  std::uint32_t deviceNumber = 0;  // of the camera found
  bool arrived = false;            // found once the wait began, not attached already
};

WaitResult WaitForCamera(CameraSource& source, const WaitTarget& target, WaitListener& listener);

}  // namespace corvane::fleet
