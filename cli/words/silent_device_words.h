// SPDX-License-Identifier: Apache-2.0
#pragma once
// How every command tells of a device with the camera's USB ids that gave no
// answer to its identity request: list, flash --all and the station use the
// same words, so that a script or a person finds it under one name.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fleet/silent_devices.h"

namespace corvane::cli {

inline constexpr const char* kNoAnswer = "no answer to identity request";

std::string UsbIdText(const fleet::SilentDevice& device);  // e.g. "1209:0001"
std::string SilentCause(const fleet::SilentDevice& device);
// "no answer to identity request: CAUSE", as a flash's message.
std::string SilentMessage(const fleet::SilentDevice& device);
// Says on stderr that it is attached but silent, and what to do; `next` is
// the command to run again once it is plugged in afresh.
void PrintSilentDevice(const fleet::SilentDevice& device, const std::string& next);
// Of those, the ones on `ports`; all of them when `ports` is empty.
std::vector<fleet::SilentDevice> SilentDevicesOnPorts(
    const std::vector<fleet::SilentDevice>& devices, const std::vector<std::string>& ports);
// Its port path, USB ids, problem and cause, and the ending a flash gives it:
// outcome "failed", exit code 76.
nlohmann::json SilentDeviceJson(const fleet::SilentDevice& device);
// The same as a JSON Lines event of its own: "event": "silent-device".
nlohmann::json SilentDeviceEvent(const fleet::SilentDevice& device);

}  // namespace corvane::cli
