// SPDX-License-Identifier: Apache-2.0
#include "cli/driver/interface_words.h"

namespace corvane::cli {
namespace {

// Turns a finding into text for people and JSON for scripts. Both go by the state worked out
// earlier and never judge the service name again, so they cannot disagree. The switches name every
// state without a default, which lets a compiler warn when one is added; the return after them
// covers values outside the enum. The state names here go into the JSON, where scripts may depend
// on their spelling.
const char* StateName(InterfaceState state) {
  switch (state) {
    case InterfaceState::kReady:
      return "ready";
    case InterfaceState::kNoDriver:
      return "noDriver";
    case InterfaceState::kOtherDriver:
      return "otherDriver";
    case InterfaceState::kNotCamera:
      return "notCameraInterface";
  }
  return "";
}

std::string StateWords(const CameraInterface& found) {
  switch (found.state) {
    case InterfaceState::kReady:
      return "WinUSB, Corvane can open it";
    case InterfaceState::kNoDriver:
      return "no driver, Corvane cannot open it";
    case InterfaceState::kOtherDriver:
      return found.service + ", which Corvane cannot use";
    case InterfaceState::kNotCamera:
      return (found.service.empty() ? "no driver" : found.service) +
             ", not the camera interface: it keeps its driver";
  }
  return "";
}

}  // namespace

std::string InterfaceLine(const CameraInterface& found) {
  // to_string promotes the one-byte interface number to int, so it prints as a number and not as a
  // character.
  return found.hardwareId + " (interface " + std::to_string(found.interfaceNumber) +
         "): " + StateWords(found);
}

std::string InterfaceAdvice(const CameraInterface& found) {
  const std::string run = "run corvane-cli driver install as administrator";
  switch (found.state) {
    case InterfaceState::kNoDriver:
      return "camera on " + found.hardwareId + " has no driver: " + run;
    case InterfaceState::kOtherDriver:
      return "camera on " + found.hardwareId + " has the driver " + found.service +
             ", not WinUSB: " + run;
    // Neither state calls for action, and callers can test for the empty string to see that.
    case InterfaceState::kReady:
    case InterfaceState::kNotCamera:
      return "";
  }
  return "";
}

nlohmann::json InterfacesJson(bool driverNeeded, const std::vector<CameraInterface>& found) {
  // Starts as an explicit array, so that no findings give [] and not null. Ids are written as
  // plain numbers: 0x1234 appears as 4660. An interface with no driver gets a null service, not an
  // empty string.
  nlohmann::json interfaces = nlohmann::json::array();
  for (const CameraInterface& each : found) {
    interfaces.push_back(
        {{"instanceId", each.instanceId},
         {"hardwareId", each.hardwareId},
         {"vendorId", each.vendorId},
         {"productId", each.productId},
         {"interface", each.interfaceNumber},
         {"service", each.service.empty() ? nlohmann::json() : nlohmann::json(each.service)},
         {"state", StateName(each.state)},
         {"openable", each.state == InterfaceState::kReady}});
  }
  // The library reads this list of pairs, each starting with a string, as an object and not as an
  // array.
  return {{"driverNeeded", driverNeeded}, {"interfaces", interfaces}};
}

}  // namespace corvane::cli
