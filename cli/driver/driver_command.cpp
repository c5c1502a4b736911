// SPDX-License-Identifier: Apache-2.0
#include "cli/driver/driver_command.h"

#include <cstdio>

#include "cli/driver/driver_platform.h"
#include "cli/driver/interface_words.h"
#include "cli/views/json_output.h"
#include "cli/words/exit_codes.h"
#include "wire/usb_ids.h"

namespace corvane::cli {
namespace {

void PrintLines(const std::vector<CameraInterface>& found) {
  if (!CameraNeedsDriver()) {
    std::printf(
        "Linux needs no driver: the udev rule 70-corvane.rules lets corvane-cli open the "
        "camera (see README); corvane-cli list shows the cameras attached\n");
    return;
  }
  if (found.empty()) {
    std::printf("no device with the camera's USB ids (vendor %04X) is attached\n",
                wire::kCameraVendorId);
  }
  for (const CameraInterface& each : found) {
    std::printf("%s\n", InterfaceLine(each).c_str());
    const std::string advice = InterfaceAdvice(each);
    if (!advice.empty()) std::printf("  %s\n", advice.c_str());
  }
}

int RunStatus(bool json) {
  const std::vector<CameraInterface> found = FindCameraInterfaces(PresentDeviceRecords());
  if (json) {
    std::printf("%s\n", JsonText(InterfacesJson(CameraNeedsDriver(), found)).c_str());
  } else {
    PrintLines(found);
  }
  return kExitOk;
}

}  // namespace

CLI::App* AddDriverCommand(CLI::App& app, bool& json) {
  CLI::App* driver = app.add_subcommand(
      "driver", "The camera's WinUSB driver on Windows: status, install, remove");
  driver->require_subcommand(1);
  CLI::App* status = driver->add_subcommand(
      "status", "Which devices with the camera's USB ids are attached, with which driver");
  status->add_flag("--json", json, "Machine-readable output");
  driver->add_subcommand("install",
                         "Windows, as administrator: bind WinUSB to the camera interface");
  driver->add_subcommand("remove", "Windows, as administrator: undo driver install");
  return driver;
}

int RunDriver(const CLI::App& driver, bool json) {
  if (*driver.get_subcommand("install")) return InstallCameraDriver();
  if (*driver.get_subcommand("remove")) return RemoveCameraDriver();
  return RunStatus(json);
}

}  // namespace corvane::cli
