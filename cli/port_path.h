// SPDX-License-Identifier: Apache-2.0
#pragma once
// Cameras named by where they sit: a port path is the bus number and the
// chain of hub ports down to the device, as sysfs and lsusb -t name it
// ("1-4.2": bus 1, port 4 of the root hub, port 2 of the hub there).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::cli {

// "BUS-PORT[.PORT]...": numbers 1 to 255 without leading zeros, at most 7 ports.
bool IsPortPath(std::string_view text);

// Each camera's port path, as the bus tells it (empty when it cannot).
std::map<std::uint32_t, std::string> PortPaths(const std::vector<std::uint32_t>& cameras);

// The cameras that sit on one of `ports`, in their order; all of them when
// `ports` is empty. Throws Failure (kExitUsage) for a malformed port path.
std::vector<std::uint32_t> CamerasOnPorts(const std::vector<std::uint32_t>& cameras,
                                          const std::vector<std::string>& ports);

}  // namespace corvane::cli
