// SPDX-License-Identifier: Apache-2.0
#include "cli/options/port_path.h"

#include <algorithm>

#include "cli/words/failure.h"
#include "kit/port_path.h"
#include "link/camera_port.h"

namespace corvane::cli {

std::map<std::uint32_t, std::string> PortPaths(const std::vector<std::uint32_t>& cameras) {
  std::map<std::uint32_t, std::string> paths;
  for (const std::uint32_t camera : cameras) paths[camera] = CameraPortPath(camera);
  return paths;
}

bool OnPorts(const std::string& portPath, const std::vector<std::string>& ports) {
  return ports.empty() || std::find(ports.begin(), ports.end(), portPath) != ports.end();
}

std::vector<std::uint32_t> CamerasOnPorts(const std::vector<std::uint32_t>& cameras,
                                          const std::vector<std::string>& ports) {
  for (const std::string& port : ports) {
    if (!kit::IsPortPath(port)) {
      throw Failure(kExitUsage, "--port \"" + port +
                                    "\" is not a port path: bus-port[.port]..., e.g. 1-4.2, "
                                    "as list shows it");
    }
  }
  if (ports.empty()) return cameras;
  std::vector<std::uint32_t> chosen;
  for (const std::uint32_t camera : cameras) {
    if (OnPorts(CameraPortPath(camera), ports)) chosen.push_back(camera);
  }
  return chosen;
}

}  // namespace corvane::cli
