// SPDX-License-Identifier: Apache-2.0
#include "cli/commands/camera_wait.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

#include "cli/commands/image_file.h"
#include "cli/options/port_path.h"
#include "cli/views/json_lines_view.h"
#include "cli/words/failure.h"
#include "cli/words/flash_words.h"
#include "fleet/camera_wait.h"
#include "image/check_image_integrity.h"
#include "image/identify_image.h"
#include "link/camera_port.h"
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
  // Identified first because CheckImageIntegrity needs the family to check against.
  if (Failed(IdentifyImage(image.data(), length, &family))) {
    throw Failure(kExitDataError, path + ": no notice marker, so no camera family takes it");
  }
  if (Failed(CheckImageIntegrity(image.data(), length, family, &valid))) {
    throw Failure(kExitOsError, "not enough memory to check " + path);
  }
  // Reached only when the check itself ran; valid then carries its verdict.
  if (valid != 1) {
    throw Failure(kExitDataError,
                  path + ": family " + std::to_string(family) + " image with a wrong checksum");
  }
  return family;
}

// Says what the wait does, as lines or JSON Lines.
class WaitWords : public fleet::WaitListener {
 public:
  // Only references are kept, so request and target must outlive this object; in WaitForCamera
  // both do.
  WaitWords(const WaitRequest& request, const fleet::WaitTarget& target)
      : request_(request), target_(target) {}

  void Waiting() override {
    const auto& wanted = target_.deviceNumber;
    if (request_.json) {
      nlohmann::json event = {{"event", "waiting"}};
      // The event names either the camera or the family waited for, never both, and seconds only
      // when there is a limit.
      if (wanted) event["deviceNumber"] = *wanted;
      if (!wanted) event["family"] = target_.family;
      if (request_.seconds) event["seconds"] = *request_.seconds;
      return PrintJsonLine(event);
    }
    if (request_.quiet) return;
    const std::string limit =
        request_.seconds ? " (at most " + std::to_string(*request_.seconds) + " s)" : "";
    const std::string who = wanted ? "camera " + DeviceNumberText(*wanted)
                                   : "a camera of family " + std::to_string(target_.family);
    std::printf("Waiting for %s to be plugged in%s\n", who.c_str(), limit.c_str());
    // The wait may be long, and a piped stdout would hold the line back until its buffer fills.
    std::fflush(stdout);
  }

  void PassedOver(std::uint32_t camera, std::optional<std::int32_t> family) override {
    const std::string portPath = CameraPortPath(camera);
    if (request_.json) {
      nlohmann::json event = {{"event", "passed-over"}, {"deviceNumber", camera}};
      // null tells a camera that did not say its family from one of another family; portPath is
      // left out when empty.
      event["family"] = family ? nlohmann::json(*family) : nlohmann::json(nullptr);
      if (!portPath.empty()) event["portPath"] = portPath;
      return PrintJsonLine(event);
    }
    if (request_.quiet) return;
    const std::string why = family ? "is of family " + std::to_string(*family) + ", not " +
                                         std::to_string(target_.family)
                                   : "did not tell its family";
    std::printf("%s %s: not flashed\n", CameraName(camera, portPath).c_str(), why.c_str());
    std::fflush(stdout);
  }

 private:
  const WaitRequest& request_;
  const fleet::WaitTarget& target_;
};

std::string TimeUpText(const fleet::WaitTarget& target, std::uint32_t seconds) {
  const std::string who = target.deviceNumber
                              ? "camera " + DeviceNumberText(*target.deviceNumber) + " was not"
                              : "no camera of family " + std::to_string(target.family) + " was";
  return who + " plugged in within " + std::to_string(seconds) + " s; nothing was written";
}

}  // namespace

// Translates the request into a fleet::WaitTarget, lets fleet::WaitForCamera do the waiting with
// WaitWords speaking for it, and turns the result into the text of a deviceNumber, nullopt or a
// Failure.
std::optional<std::string> WaitForCamera(UsbSession& session, const WaitRequest& request) {
  fleet::WaitTarget target;
  // Captures the request by reference, which holds because target is a local of this function and
  // request outlives it.
  target.serves = [&request](const std::string& portPath) {
    return OnPorts(portPath, request.ports);
  };
  target.seconds = request.seconds;
  if (request.device) {
    target.deviceNumber = ParseDeviceNumberText(*request.device);
    if (!target.deviceNumber) return request.device;  // no number: the camera choice refuses it
  } else {
    // Checked before the wait starts, so an unfit image is refused before anyone plugs in a
    // camera.
    target.family = ImageFamily(request.imagePath);
  }
  WaitWords words(request, target);
  const fleet::WaitResult result = fleet::WaitForCamera(session, target, words);
  switch (result.kind) {
    case fleet::WaitResult::Kind::Several:
      // nullopt leaves the choice to the caller: more than one camera fits.
      return std::nullopt;
    case fleet::WaitResult::Kind::TimeUp:
      // request.seconds is read without a test, so TimeUp must come only from a wait with a limit.
      throw Failure(kExitNoArrival, TimeUpText(target, *request.seconds));
    case fleet::WaitResult::Kind::Found:
      // Only Found goes on below the switch.
      break;
  }
  // A camera named and attached already keeps the name it was given.
  if (request.device && !result.arrived) return request.device;
  // Reached for a camera found by its family, or for a named one that arrived during the wait.
  return DeviceNumberText(result.deviceNumber);
}

std::optional<std::uint32_t> ParseWaitSeconds(const std::string& text) {
  std::uint32_t seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // Digits alone pass: "10s" leaves end before the text's end, "-1" gives an error, and 2000001 is
  // one over the limit.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      seconds > kLongestWaitSeconds) {
    throw Failure(kExitUsage, "--wait=" + text + " is no number of seconds up to " +
                                  std::to_string(kLongestWaitSeconds));
  }
  // 0 becomes nullopt, which in a WaitRequest's seconds means no limit.
  if (seconds == 0) return std::nullopt;
  return seconds;
}

}  // namespace corvane::cli
