#pragma once
// The simulated bus with the virtual cameras that --simulate asked for,
// plugged in before the driver connection opens.
#include <memory>
#include <vector>

#include "cli/simulate_option.h"
#include "kit/bus.h"

namespace corvane::cli {

std::unique_ptr<kit::Bus> MakeVirtualCameraBus(const std::vector<SimulatedCameraSetup>& cameras);

}  // namespace corvane::cli
