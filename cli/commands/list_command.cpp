// SPDX-License-Identifier: Apache-2.0
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "cli/commands/camera_choice.h"
#include "cli/commands/commands.h"
#include "cli/driver/driver_platform.h"
#include "cli/driver/unbound_camera_advice.h"
#include "cli/options/program_name.h"
#include "cli/views/json_output.h"
#include "cli/words/camera_info_text.h"
#include "cli/words/exit_codes.h"
#include "cli/words/silent_device_words.h"
#include "link/camera_port.h"
#include "link/commands.h"
#include "wire/device_number_text.h"

namespace corvane::cli {
namespace {

struct ListedCamera {
  std::uint32_t deviceNumber = 0;
  std::string portPath;
  bool answered = false;
  std::optional<std::int32_t> family;  // nothing when its info names no model tag
  std::string info;
};

ListedCamera Ask(std::uint32_t deviceNumber) {
  ListedCamera camera;
  camera.deviceNumber = deviceNumber;
  camera.portPath = CameraPortPath(deviceNumber);
  std::uint8_t info[30] = {};
  if (Failed(QueryCameraInfo(deviceNumber, info))) return camera;
  camera.answered = true;
  camera.info = CameraInfoText(info);
  std::int32_t family = 0;
  if (Succeeded(FamilyFromCameraInfo(info, &family))) camera.family = family;
  return camera;
}

void PrintJson(const std::vector<ListedCamera>& cameras,
               const std::vector<fleet::SilentDevice>& silent) {
  nlohmann::json list = nlohmann::json::array();
  for (const ListedCamera& camera : cameras) {
    // The wire's unsigned number, as every JSON line gives it; only the text
    // table shows it signed, as the window lists it.
    nlohmann::json entry = {{"deviceNumber", camera.deviceNumber},
                            {"portPath", camera.portPath},
                            {"identified", true},
                            {"answered", camera.answered},
                            {"family", nullptr},
                            {"cameraInfo", camera.info}};
    if (camera.family) entry["family"] = *camera.family;
    list.push_back(entry);
  }
  for (const fleet::SilentDevice& device : silent) {
    list.push_back({{"deviceNumber", nullptr},
                    {"identified", false},
                    {"answered", false},
                    {"family", nullptr},
                    {"cameraInfo", ""},
                    {"portPath", device.portPath},
                    {"usbId", UsbIdText(device)},
                    {"problem", kNoAnswer},
                    {"cause", SilentCause(device)}});
  }
  std::printf("%s\n", JsonText(list).c_str());
}

void PrintTable(const std::vector<ListedCamera>& cameras,
                const std::vector<fleet::SilentDevice>& silent) {
  if (cameras.empty() && silent.empty()) {
    std::printf("no camera is attached\n");
    return;
  }
  std::printf("%-12s %-12s %-7s %s\n", "DEVICE", "PORT", "FAMILY", "CAMERA");
  for (const ListedCamera& camera : cameras) {
    const std::string family = camera.family ? std::to_string(*camera.family) : "-";
    const std::string info = camera.answered ? camera.info : "(no answer)";
    std::printf("%-12s %-12s %-7s %s\n", DeviceNumberText(camera.deviceNumber).c_str(),
                camera.portPath.c_str(), family.c_str(), info.c_str());
  }
  for (const fleet::SilentDevice& device : silent) {
    std::printf("%-12s %-12s %-7s (%s: USB %s, %s)\n", "?", device.portPath.c_str(), "-", kNoAnswer,
                UsbIdText(device).c_str(), SilentCause(device).c_str());
  }
}

// What is wrong with what was listed, on stderr; the exit code.
int Complain(const std::vector<ListedCamera>& cameras,
             const std::vector<fleet::SilentDevice>& silent,
             const std::vector<kit::AccessProblem>& problems) {
  int code = kExitOk;
  for (const ListedCamera& camera : cameras) {
    if (camera.answered) continue;
    PrintError("camera " + DeviceNumberText(camera.deviceNumber) + " did not answer");
    code = kExitProtocol;
  }
  for (const fleet::SilentDevice& device : silent) {
    PrintSilentDevice(device, "corvane-cli list");
    code = kExitProtocol;
  }
  const bool listed = !cameras.empty() || !silent.empty();
  if (const std::string advice = UnboundCameraAdvice(listed, PresentDeviceRecords());
      !advice.empty()) {
    PrintError(advice);
  }
  if (!problems.empty()) {
    PrintError(AccessProblemsText(problems));
    code = kExitNoPermission;
  }
  return code;
}

}  // namespace

int RunList(UsbSession& session, bool json) {
  session.HandleNotifications();
  std::vector<ListedCamera> cameras;
  for (const std::uint32_t deviceNumber : session.Cameras()) cameras.push_back(Ask(deviceNumber));
  const std::vector<fleet::SilentDevice> silent = session.SilentDevices();
  if (json) {
    PrintJson(cameras, silent);
  } else {
    PrintTable(cameras, silent);
  }
  std::fflush(stdout);
  return Complain(cameras, silent, session.AccessProblems());
}

}  // namespace corvane::cli
