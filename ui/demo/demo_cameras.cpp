// SPDX-License-Identifier: Apache-2.0
#include "ui/demo/demo_cameras.h"

#include <memory>

#include "sim/virtual_camera.h"

namespace corvane::demo {

// Fills the bus with one virtual camera per table entry, each set up from its family and number,
// all sharing the given programming time.
void PlugDemoCameras(kit::SimulatedBus& bus, std::uint32_t programmingMs) {
  for (const DemoCamera& camera : kDemoCameras) {
    sim::CameraSettings settings = sim::SettingsForFamily(camera.family, camera.deviceNumber);
    settings.programmingMs = programmingMs;
    bus.Plug(std::make_shared<sim::VirtualCamera>(settings));
  }
}

}  // namespace corvane::demo
