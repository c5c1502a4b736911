// SPDX-License-Identifier: Apache-2.0
#include "cli/camera_wait.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "cli/failure.h"
#include "cli/flash_words.h"
#include "cli/image_file.h"
#include "cli/json_lines_view.h"
#include "cli/port_path.h"
#include "image/check_image_integrity.h"
#include "image/identify_image.h"
#include "link/camera_port.h"
#include "link/commands.h"
#include "wire/device_number_text.h"

namespace corvane::cli {
namespace {

// Longer would not fit the wait's milliseconds.
constexpr std::uint32_t kLongestWaitSeconds = 2'000'000;

// The family of an intact image; the same refusals as check's.
std::int32_t ImageFamily(const std::string& path) {
  const std::vector<std::uint8_t> image = LoadImageFile(path);
  const auto length = static_cast<std::uint32_t>(image.size());
  std::int32_t family = 0;
  std::int32_t valid = 0;
  if (Failed(IdentifyImage(image.data(), length, &family))) {
    throw Failure(kExitDataError, path + ": no notice marker, so no camera family takes it");
  }
  // A failed call means the check could not be made; a wrong checksum comes back as success with
  // valid other than 1.
  if (Failed(CheckImageIntegrity(image.data(), length, family, &valid))) {
    throw Failure(kExitOsError, "not enough memory to check " + path);
  }
  if (valid != 1) {
    throw Failure(kExitDataError,
                  path + ": family " + std::to_string(family) + " image with a wrong checksum");
  }
  return family;
}

// Looks for the camera to flash, first among those attached, then among arrivals. Run sets either
// wanted_, from the request's device, or family_, from the image, and the other methods tell the
// two modes apart by whether wanted_ holds a value.
class Waiter {
 public:
  Waiter(UsbSession& session, const WaitRequest& request) : session_(session), request_(request) {}

  // The camera to flash among those attached now, if there is one.
  std::optional<std::string> Attached() {
    session_.HandleNotifications();
    const std::vector<std::uint32_t> cameras = CamerasOnPorts(session_.Cameras(), request_.ports);
    if (wanted_) {
      const bool there = std::find(cameras.begin(), cameras.end(), *wanted_) != cameras.end();
      // Gives back the text as the request had it, not a newly formatted number.
      return there ? request_.device : std::nullopt;
    }
    std::vector<std::uint32_t> matching;
    for (const std::uint32_t camera : cameras) {
      // Cameras that do not match are reported here even when another one is then chosen.
      if (OfTheFamily(camera)) matching.push_back(camera);
    }
    // None and several both return nullopt; several_ lets Run tell them apart and stop instead of
    // waiting for yet another camera.
    if (matching.size() == 1) return DeviceNumberText(matching.front());
    if (matching.size() > 1) several_ = true;
    return std::nullopt;
  }

  std::optional<std::string> Run() {
    if (request_.device) {
      wanted_ = ParseDeviceNumberText(*request_.device);
      if (!wanted_) return request_.device;  // no number: the camera choice refuses it
    } else {
      // The image is read and checked before the wait, so a bad file is refused at once and not
      // after a camera has been plugged in.
      family_ = ImageFamily(request_.imagePath);
    }
    if (auto camera = Attached(); camera || several_) return camera;
    SayWaiting();
    // Without a limit the deadline is simply now, and MillisecondsLeft never looks at it.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(request_.seconds.value_or(0));
    for (;;) {
      // The time left is worked out anew each round, so notifications that are skipped do not
      // lengthen the wait.
      const auto message = session_.AwaitNotification(MillisecondsLeft(deadline));
      // TimeUpText reads request_.seconds, so an empty result must come only from a wait with a
      // limit.
      if (!message) throw Failure(kExitNoArrival, TimeUpText());
      if (message->message != notify::WM_DEVICE_ARRIVED) continue;
      const auto camera = static_cast<std::uint32_t>(message->wParam);
      // A list of one camera is enough to test its port against the request.
      if (CamerasOnPorts({camera}, request_.ports).empty()) continue;
      // The first arrival that fits ends the wait; several_ plays no part from here on.
      if (wanted_ ? camera == *wanted_ : OfTheFamily(camera)) return DeviceNumberText(camera);
    }
  }

 private:
  // -1 without a limit; 0 once the time is up.
  int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) const {
    if (!request_.seconds) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Without the clamp a deadline missed by 1 ms would give -1, which means no limit. The longest
    // wait, 2,000,000 s, is 2,000,000,000 ms and still fits a 32-bit int.
    return static_cast<int>(std::max<std::int64_t>(0, left.count()));
  }

  // Asks the camera; one of another family, or silent, is passed over.
  bool OfTheFamily(std::uint32_t camera) {
    std::int32_t family = -1;
    const bool told = Succeeded(QueryCameraFamily(camera, &family));
    if (told && family == family_) return true;
    // A query that failed is passed on as nullopt, so silence is not mistaken for another family.
    SayPassedOver(camera, told ? std::optional(family) : std::nullopt);
    return false;
  }

  std::string TimeUpText() const {
    const std::string who = wanted_ ? "camera " + DeviceNumberText(*wanted_) + " was not"
                                    : "no camera of family " + std::to_string(family_) + " was";
    return who + " plugged in within " + std::to_string(*request_.seconds) +
           " s; nothing was written";
  }

  void SayWaiting() const {
    if (request_.json) {
      nlohmann::json event = {{"event", "waiting"}};
      if (wanted_) event["deviceNumber"] = *wanted_;
      if (!wanted_) event["family"] = family_;
      if (request_.seconds) event["seconds"] = *request_.seconds;
      return PrintJsonLine(event);
    }
    if (request_.quiet) return;
    const std::string limit =
        request_.seconds ? " (at most " + std::to_string(*request_.seconds) + " s)" : "";
    const std::string who = wanted_ ? "camera " + DeviceNumberText(*wanted_)
                                    : "a camera of family " + std::to_string(family_);
    std::printf("Waiting for %s to be plugged in%s\n", who.c_str(), limit.c_str());
    // Flushed now because the wait that follows may be long, and a piped stdout would hold the
    // line back.
    std::fflush(stdout);
  }

  void SayPassedOver(std::uint32_t camera, std::optional<std::int32_t> family) const {
    const std::string portPath = CameraPortPath(camera);
    if (request_.json) {
      nlohmann::json event = {{"event", "passed-over"}, {"deviceNumber", camera}};
      // A silent camera's family is an explicit null, while an empty port path is left out.
      event["family"] = family ? nlohmann::json(*family) : nlohmann::json(nullptr);
      if (!portPath.empty()) event["portPath"] = portPath;
      return PrintJsonLine(event);
    }
    if (request_.quiet) return;
    const std::string why =
        family ? "is of family " + std::to_string(*family) + ", not " + std::to_string(family_)
               : "did not tell its family";
    std::printf("%s %s: not flashed\n", CameraName(camera, portPath).c_str(), why.c_str());
    std::fflush(stdout);
  }

  UsbSession& session_;
  // Both references must outlive the Waiter; WaitForCamera uses it only within one expression.
  const WaitRequest& request_;
  std::optional<std::uint32_t> wanted_;
  std::int32_t family_ = -1;
  bool several_ = false;
};

}  // namespace

std::optional<std::string> WaitForCamera(UsbSession& session, const WaitRequest& request) {
  return Waiter(session, request).Run();
}

std::optional<std::uint32_t> ParseWaitSeconds(const std::string& text) {
  std::uint32_t seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The whole text must be digits: "10s" stops before its end, and "-1" or a number beyond 32 bits
  // gives an error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      seconds > kLongestWaitSeconds) {
    throw Failure(kExitUsage, "--wait=" + text + " is no number of seconds up to " +
                                  std::to_string(kLongestWaitSeconds));
  }
  // 0 becomes nullopt, which in a request's seconds stands for waiting without a limit.
  if (seconds == 0) return std::nullopt;
  return seconds;
}

}  // namespace corvane::cli
