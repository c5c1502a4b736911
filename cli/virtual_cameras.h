// SPDX-License-Identifier: Apache-2.0
#pragma once
// The virtual cameras that --simulate asks for (cli/plug_script.h plugs them).
#include <memory>

#include "cli/simulate_option.h"
#include "sim/virtual_camera.h"

namespace corvane::cli {

// One camera with the setup's settings and faults; the USB gadget serves one too.
std::shared_ptr<sim::VirtualCamera> MakeVirtualCamera(const SimulatedCameraSetup& setup);

}  // namespace corvane::cli
