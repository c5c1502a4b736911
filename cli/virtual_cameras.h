// SPDX-License-Identifier: Apache-2.0
#pragma once
// The simulated bus with the virtual cameras that --simulate asked for,
// plugged in before the driver connection opens.
#include <memory>
#include <vector>

#include "cli/simulate_option.h"
#include "kit/bus.h"
#include "sim/virtual_camera.h"

namespace corvane::cli {

// One camera with the setup's settings and faults; the USB gadget serves one too.
std::shared_ptr<sim::VirtualCamera> MakeVirtualCamera(const SimulatedCameraSetup& setup);

std::unique_ptr<kit::Bus> MakeVirtualCameraBus(const std::vector<SimulatedCameraSetup>& cameras);

}  // namespace corvane::cli
