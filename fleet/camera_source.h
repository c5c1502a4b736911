// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where a station learns of the cameras: the kit's arrival and removal
// notifications on one queue, the cameras attached as of the last look, and
// the devices that did not answer.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "fleet/silent_devices.h"
#include "platform/notify.h"

namespace corvane::fleet {

class CameraSource {
 public:
  virtual ~CameraSource() = default;
  // Applies the arrival and removal notifications posted so far.
  virtual void HandleNotifications() = 0;
  // Sleeps until a notification is posted (at most `timeoutMs`; negative: no
  // limit), applies it and returns it; nothing when none came.
  virtual std::optional<notify::Message> AwaitNotification(int timeoutMs) = 0;
  // Queues a message of the caller's own to wake AwaitNotification; safe
  // from any thread.
  virtual void Post(const notify::Message& message) = 0;
  // deviceNumbers in arrival order, as of the last notification applied.
  virtual const std::vector<std::uint32_t>& Cameras() const = 0;
  // The attached devices with the camera's USB ids that did not answer.
  virtual std::vector<SilentDevice> SilentDevices() const = 0;
  // Calls `listener` on the kit's thread whenever a device is found silent;
  // reset it (empty) before the source ends.
  virtual void OnSilentDevice(std::function<void()> listener) = 0;
};

}  // namespace corvane::fleet
