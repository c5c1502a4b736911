// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where a device sits: a port path is the bus number and the chain of hub
// ports down to the device, as sysfs and lsusb -t name it ("1-4.2": bus 1,
// port 4 of the root hub, port 2 of the hub there).
#include <string_view>

namespace corvane::kit {

// "BUS-PORT[.PORT]...": numbers 1 to 255 without leading zeros, at most 7 ports.
bool IsPortPath(std::string_view text);

}  // namespace corvane::kit
