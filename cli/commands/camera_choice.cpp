// SPDX-License-Identifier: Apache-2.0
#include "cli/commands/camera_choice.h"

#include <algorithm>
#include <cstdio>

#include "cli/driver/driver_platform.h"
#include "cli/driver/unbound_camera_advice.h"
#include "cli/options/port_path.h"
#include "cli/words/access_hint.h"
#include "cli/words/failure.h"
#include "cli/words/kit_status_text.h"
#include "wire/device_number_text.h"

namespace corvane::cli {
namespace {

std::string NumbersText(const std::vector<std::uint32_t>& cameras) {
  std::string text;
  for (const std::uint32_t camera : cameras) {
    if (!text.empty()) text += ", ";
    text += DeviceNumberText(camera);
  }
  return text;
}

std::string WithProblems(std::string text, const std::vector<kit::AccessProblem>& problems) {
  if (!problems.empty()) text += "; " + AccessProblemsText(problems);
  return text;
}

}  // namespace

std::string AccessProblemsText(const std::vector<kit::AccessProblem>& problems) {
  std::string text;
  // Problems come first and their hints after all of them, each hint once: two cameras refused for
  // the same reason give two "cannot be opened" parts and one shared hint.
  std::vector<std::string> hints;
  for (const kit::AccessProblem& problem : problems) {
    char ids[16];
    // Two 16-bit ids take 9 characters and a terminating zero, so 16 are enough.
    std::snprintf(ids, sizeof ids, "%04x:%04x", problem.vendorId, problem.productId);
    if (!text.empty()) text += "; ";
    text += "the camera " + std::string(ids) + " at " + problem.location + " cannot be opened (" +
            KitStatusText(problem.status) + ")";
    const std::string hint = AccessHint(problem.status);
    if (!hint.empty() && std::find(hints.begin(), hints.end(), hint) == hints.end()) {
      hints.push_back(hint);
    }
  }
  for (const std::string& hint : hints) text += "; " + hint;
  return text;
}

std::vector<std::uint32_t> CamerasToFlash(UsbSession& session,
                                          const std::vector<std::string>& ports) {
  session.HandleNotifications();
  const std::vector<std::uint32_t> cameras = CamerasOnPorts(session.Cameras(), ports);
  // With ports given the message names them, since cameras may well be attached elsewhere.
  if (cameras.empty() && !ports.empty()) {
    std::string text;
    for (const std::string& port : ports) text += (text.empty() ? "" : ", ") + port;
    throw Failure(kExitUnavailable,
                  WithProblems("no camera is attached at port " + text, session.AccessProblems()));
  }
  if (cameras.empty()) {
    // Called for its exception: with no cameras and no device every path in ChooseCamera throws,
    // so the result is not needed and an empty list is never returned.
    ChooseCamera({}, session.AccessProblems(), std::nullopt, session.SilentDevices());
  }
  return cameras;
}

std::uint32_t ChooseCamera(const std::vector<std::uint32_t>& cameras,
                           const std::vector<kit::AccessProblem>& problems,
                           const std::optional<std::string>& device,
                           const std::vector<fleet::SilentDevice>& silent) {
  // A named camera is never replaced by another, even if only one is attached.
  if (device) {
    const auto number = ParseDeviceNumberText(*device);
    if (!number) throw Failure(kExitUsage, "--device \"" + *device + "\" is not a deviceNumber");
    if (std::find(cameras.begin(), cameras.end(), *number) == cameras.end()) {
      std::string text =
          "no camera with deviceNumber " + DeviceNumberText(*number) + " is attached";
      if (!cameras.empty()) text += " (attached: " + NumbersText(cameras) + ")";
      // Problems are added because the camera asked for may be the one that could not be opened.
      throw Failure(kExitNoDevice, WithProblems(text, problems));
    }
    return *number;
  }
  if (cameras.empty()) {
    // The order picks the most telling reason: a camera that cannot be opened outranks one that
    // gave no answer, and only when there is neither is none said to be attached.
    if (!problems.empty()) throw Failure(kExitNoPermission, AccessProblemsText(problems));
    if (!silent.empty()) {
      throw Failure(kExitProtocol,
                    "no camera answered: " + std::to_string(silent.size()) +
                        " device(s) with the camera's USB ids are attached but gave no answer to "
                        "their identity request",
                    "run `corvane-cli list` for what they did; unplug the camera and plug it in "
                    "again, then run the command again");
    }
    throw Failure(kExitUnavailable, "no camera is attached",
                  UnboundCameraAdvice(false, PresentDeviceRecords()));
  }
  if (cameras.size() > 1) {
    // The numbers listed are those --device would accept; devices that could not be opened have
    // none here and appear only as problems.
    throw Failure(kExitUsage, WithProblems("several cameras are attached (" + NumbersText(cameras) +
                                               "); choose one with --device",
                                           problems));
  }
  // Exactly one camera is left here. Problems with other devices are not mentioned, as they do not
  // stand in its way.
  return cameras.front();
}

}  // namespace corvane::cli
