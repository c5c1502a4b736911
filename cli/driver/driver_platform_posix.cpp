// SPDX-License-Identifier: Apache-2.0
// Linux binds no driver for the camera: usbfs serves it, and the udev rule
// lets the logged-in user open it.
#include "cli/driver/driver_platform.h"
#include "cli/words/failure.h"

namespace corvane::cli {
namespace {

[[noreturn]] void RefuseOffWindows() {
  throw Failure(kExitUnavailable, "driver install and driver remove are for Windows only",
                "Linux needs no driver; the udev rule 70-corvane.rules gives access (see README)");
}

}  // namespace

bool CameraNeedsDriver() {
  return false;
}
bool MayChangeDrivers() {
  return false;  // there are none to change
}
std::vector<DeviceRecord> PresentDeviceRecords() {
  return {};
}
int InstallCameraDriver(ElevationCheck) {
  RefuseOffWindows();
}
int RemoveCameraDriver(ElevationCheck) {
  RefuseOffWindows();
}

}  // namespace corvane::cli
