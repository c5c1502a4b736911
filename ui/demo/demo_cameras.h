// SPDX-License-Identifier: Apache-2.0
#pragma once
// The demo's virtual cameras: one of each family, each with its own number.
#include <array>
#include <cstdint>

#include "kit/simulated/simulated_bus.h"

namespace corvane::demo {

struct DemoCamera {
  std::uint32_t deviceNumber;
  std::int32_t family;
};

inline constexpr std::array<DemoCamera, 3> kDemoCameras{{{3120, 0}, {6410, 1}, {10240, 2}}};

// Long enough on the real clock for a person to see the bar move.
inline constexpr std::uint32_t kDemoProgrammingMs = 4000;

void PlugDemoCameras(kit::SimulatedBus& bus, std::uint32_t programmingMs = kDemoProgrammingMs);

}  // namespace corvane::demo
