// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the `driver` command asks of the operating system; each system has
// its own file (driver_platform_win32.cpp, driver_platform_posix.cpp).
#include <vector>

#include "cli/driver/interface_findings.h"

namespace corvane::cli {

// Whether the camera interface needs a driver bound before Corvane can open
// it: on Windows it does, on Linux the udev rule gives access instead.
bool CameraNeedsDriver();
// Every device present now, of every class; empty where no driver is needed.
std::vector<DeviceRecord> PresentDeviceRecords();
// Whether this process may change the machine's drivers: on Windows when it
// runs elevated; on Linux never, there are none to change.
bool MayChangeDrivers();
using ElevationCheck = bool (*)();
// `driver install` and `driver remove`, refused (exit 77) when the check
// says no, before anything is changed; throw Failure.
int InstallCameraDriver(ElevationCheck mayChangeDrivers = MayChangeDrivers);
int RemoveCameraDriver(ElevationCheck mayChangeDrivers = MayChangeDrivers);

}  // namespace corvane::cli
