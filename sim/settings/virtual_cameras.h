// SPDX-License-Identifier: Apache-2.0
#pragma once
// The virtual cameras that --simulate asks for (sim/settings/plug_script.h plugs them).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/settings/simulate_option.h"
#include "sim/virtual_camera.h"

namespace corvane::sim {

// The bytes of the file a camera's flash holds (holds=FILE): each program
// reads it, and words its failures, in its own way.
using FlashContentReader = std::function<std::vector<std::uint8_t>(const std::string& path)>;

// One camera with the setup's settings and faults; the USB gadget serves one too.
std::shared_ptr<sim::VirtualCamera> MakeVirtualCamera(const SimulatedCameraSetup& setup,
                                                      const FlashContentReader& read);

}  // namespace corvane::sim
