// SPDX-License-Identifier: Apache-2.0
#include "cli/port_path.h"

#include <algorithm>

#include "cli/failure.h"
#include "link/camera_port.h"

namespace corvane::cli {
namespace {

constexpr std::size_t kMaxPorts = 7;  // USB's tiers below the root hub

// 1 to 255, written as the kernel writes it.
bool IsPortNumber(std::string_view text) {
  // At most three characters get past this, so stoi below cannot overflow: "1000" is refused here,
  // "256" by the range check. Refusing a leading '0' rules out zero itself as well.
  if (text.empty() || text.size() > 3 || text[0] == '0') return false;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  return std::stoi(std::string(text)) <= 255;
}

}  // namespace

// For "1-4.2" the bus is "1" and the ports are "4.2": the first pass checks "4" and leaves "2",
// the second finds no dot and accepts. "1-4." leaves an empty piece, which IsPortNumber refuses.
bool IsPortPath(std::string_view text) {
  const auto dash = text.find('-');
  if (dash == std::string_view::npos || !IsPortNumber(text.substr(0, dash))) return false;
  std::string_view ports = text.substr(dash + 1);
  for (std::size_t count = 1; count <= kMaxPorts; ++count) {
    const auto dot = ports.find('.');
    if (!IsPortNumber(ports.substr(0, dot))) return false;
    if (dot == std::string_view::npos) return true;
    ports.remove_prefix(dot + 1);
  }
  // Reached when a dot follows the seventh port number.
  return false;
}

std::map<std::uint32_t, std::string> PortPaths(const std::vector<std::uint32_t>& cameras) {
  std::map<std::uint32_t, std::string> paths;
  for (const std::uint32_t camera : cameras) paths[camera] = CameraPortPath(camera);
  return paths;
}

std::vector<std::uint32_t> CamerasOnPorts(const std::vector<std::uint32_t>& cameras,
                                          const std::vector<std::string>& ports) {
  // Every port is checked before any camera is looked at, so a malformed one is refused even when
  // no camera is connected.
  for (const std::string& port : ports) {
    if (!IsPortPath(port)) {
      throw Failure(kExitUsage, "--port \"" + port +
                                    "\" is not a port path: bus-port[.port]..., e.g. 1-4.2, "
                                    "as list shows it");
    }
  }
  if (ports.empty()) return cameras;
  std::vector<std::uint32_t> chosen;
  for (const std::uint32_t camera : cameras) {
    if (std::find(ports.begin(), ports.end(), CameraPortPath(camera)) != ports.end()) {
      chosen.push_back(camera);
    }
  }
  return chosen;
}

}  // namespace corvane::cli
