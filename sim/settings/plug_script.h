// SPDX-License-Identifier: Apache-2.0
#pragma once
// The virtual cameras' comings and goings, as a technician at a station
// plugs and pulls cameras: those without arrive= are plugged at once; a
// thread of the script's own plugs the late ones (arrive=), pulls out those
// with a time to leave (leave=MS) and plugs in again those that come back
// (replug=), each at its time on the real clock. The script's end stops the
// thread, whatever was still to come.
#include <memory>
#include <thread>
#include <vector>

#include "kit/simulated/simulated_bus.h"
#include "sim/settings/simulate_option.h"
#include "sim/settings/virtual_cameras.h"

namespace corvane::sim {

class PlugScript {
 public:
  // Reads every camera's holds= file first, with `read`, whose failures pass.
  PlugScript(kit::SimulatedBus& bus, const std::vector<SimulatedCameraSetup>& cameras,
             const FlashContentReader& read);
  ~PlugScript();
  PlugScript(const PlugScript&) = delete;
  PlugScript& operator=(const PlugScript&) = delete;

 private:
  class Timetable;
  // Shared with the unplug hooks of cameras that come back, which may fire
  // after the script ended.
  std::shared_ptr<Timetable> timetable_;
  std::jthread thread_;
};

}  // namespace corvane::sim
