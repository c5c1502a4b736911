// SPDX-License-Identifier: Apache-2.0
#pragma once
// The gadget program's command line: one camera in the settings of
// --simulate, the transfer faults to plan, and where to plug it in.
//   --camera CAMERA e.g. "7:2:step=65536:prog=200:cap=20M" (default "1:2")
//   --fault KIND[:DIRECTION[:PHASE[:SKIP]]]  repeatable; KIND stall, error,
//                   timeout or unplug; DIRECTION any, out or in; PHASE any,
//                   header, answer or data; SKIP matching transfers let through
//   --name NAME     the configfs gadget and FunctionFS instance (default corvane)
//   --udc UDC       the controller to bind to (default the first one)
//   --unbound       serve, but leave binding to the caller (write UDC in configfs)
//   --ready FILE    created once the camera is served (and bound)
#include <optional>
#include <string>
#include <vector>

#include "sim/camera_faults.h"
#include "sim/settings/simulate_option.h"

namespace corvane::gadget {

struct GadgetOptions {
  sim::SimulatedCameraSetup camera;
  std::vector<sim::TransferFault> faults;
  std::string name = "corvane";
  std::optional<std::string> udc;
  bool unbound = false;
  std::optional<std::string> readyFile;
};

// Throws std::invalid_argument naming what is wrong; CLI11's own exceptions
// for --help and unknown options.
GadgetOptions ParseGadgetOptions(int argc, char** argv);
sim::TransferFault ParseFault(const std::string& text);

}  // namespace corvane::gadget
