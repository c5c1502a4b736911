// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where a recorded camera sits on USB, so that a station can tell its slots
// apart: the bus number and the chain of hub ports, as sysfs and lsusb -t
// name them ("1-4.2").
#include <cstdint>
#include <string>

namespace corvane {

// Empty for an unrecorded camera or a bus that cannot tell. Takes
// deviceTableLock, so it waits for an exchange with any camera to end.
std::string CameraPortPath(std::uint32_t deviceNumber);

}  // namespace corvane
