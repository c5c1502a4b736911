// SPDX-License-Identifier: Apache-2.0
// Windows binds no driver to the camera interface by itself: `driver
// install` binds WinUSB through a package signed on this machine.
#include "cli/driver/driver_platform.h"
#include "cli/driver/driver_setup_win32.h"
#include "cli/driver/elevation_win32.h"
#include "cli/driver/present_devices_win32.h"
#include "cli/words/failure.h"

namespace corvane::cli {
namespace {

void RefuseUnelevated(const char* command, ElevationCheck mayChangeDrivers) {
  if (mayChangeDrivers()) return;
  throw Failure(kExitNoPermission,
                std::string("driver ") + command +
                    " changes the machine's drivers and needs an "
                    "elevated console",
                std::string("run corvane-cli driver ") + command + " as administrator");
}

}  // namespace

bool CameraNeedsDriver() {
  return true;
}
bool MayChangeDrivers() {
  return RunsElevated();
}
std::vector<DeviceRecord> PresentDeviceRecords() {
  return ListPresentDevices();
}

int InstallCameraDriver(ElevationCheck mayChangeDrivers) {
  RefuseUnelevated("install", mayChangeDrivers);
  return SetUpCameraDriver();
}

int RemoveCameraDriver(ElevationCheck mayChangeDrivers) {
  RefuseUnelevated("remove", mayChangeDrivers);
  return TakeDownCameraDriver();
}

}  // namespace corvane::cli
