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
// `driver install` and `driver remove`; throw Failure.
int InstallCameraDriver();
int RemoveCameraDriver();

}  // namespace corvane::cli
