// SPDX-License-Identifier: Apache-2.0
#pragma once
// Cameras named by where they sit (kit/port_path.h says what a port path is).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace corvane::cli {

// Each camera's port path, as the bus tells it (empty when it cannot).
std::map<std::uint32_t, std::string> PortPaths(const std::vector<std::uint32_t>& cameras);

// Whether `portPath` is one of `ports`, or `ports` is empty (all of them).
bool OnPorts(const std::string& portPath, const std::vector<std::string>& ports);

// The cameras that sit on one of `ports`, in their order; all of them when
// `ports` is empty. Throws Failure (kExitUsage) for a malformed port path.
std::vector<std::uint32_t> CamerasOnPorts(const std::vector<std::uint32_t>& cameras,
                                          const std::vector<std::string>& ports);

}  // namespace corvane::cli
