// SPDX-License-Identifier: Apache-2.0
#include "fleet/camera_wait.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "link/camera_port.h"
#include "link/commands.h"

namespace corvane::fleet {
namespace {

using Kind = WaitResult::Kind;

class Waiter {
 public:
  Waiter(CameraSource& source, const WaitTarget& target, WaitListener& listener)
      : source_(source), target_(target), listener_(listener) {}

  WaitResult Run() {
    if (const auto attached = Attached()) return *attached;
    listener_.Waiting();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(target_.seconds.value_or(0));
    for (;;) {
      const auto message = source_.AwaitNotification(MillisecondsLeft(deadline));
      if (!message) return {Kind::TimeUp, 0, false};
      if (message->message != notify::WM_DEVICE_ARRIVED) continue;
      const auto camera = static_cast<std::uint32_t>(message->wParam);
      if (Wanted(camera)) return {Kind::Found, camera, true};
    }
  }

 private:
  // The camera to flash among those attached now, or several of the family.
  std::optional<WaitResult> Attached() {
    source_.HandleNotifications();
    std::vector<std::uint32_t> matching;
    for (const std::uint32_t camera : source_.Cameras()) {
      if (!target_.serves(CameraPortPath(camera))) continue;
      if (target_.deviceNumber ? camera == *target_.deviceNumber : OfTheFamily(camera)) {
        matching.push_back(camera);
      }
    }
    if (matching.size() == 1) return WaitResult{Kind::Found, matching.front(), false};
    if (matching.size() > 1) return WaitResult{Kind::Several, 0, false};
    return std::nullopt;
  }

  bool Wanted(std::uint32_t camera) {
    if (!target_.serves(CameraPortPath(camera))) return false;
    return target_.deviceNumber ? camera == *target_.deviceNumber : OfTheFamily(camera);
  }

  // Asks the camera; one of another family, or silent, is passed over.
  bool OfTheFamily(std::uint32_t camera) {
    std::int32_t family = -1;
    const bool told = Succeeded(QueryCameraFamily(camera, &family));
    if (told && family == target_.family) return true;
    listener_.PassedOver(camera, told ? std::optional(family) : std::nullopt);
    return false;
  }

  // -1 without a limit; 0 once the time is up.
  int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) const {
    if (!target_.seconds) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::int64_t>(0, left.count()));
  }

  CameraSource& source_;
  const WaitTarget& target_;
  WaitListener& listener_;
};

}  // namespace

WaitResult WaitForCamera(CameraSource& source, const WaitTarget& target, WaitListener& listener) {
  return Waiter(source, target, listener).Run();
}

}  // namespace corvane::fleet
