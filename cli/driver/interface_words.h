// SPDX-License-Identifier: Apache-2.0
#pragma once
// How `driver status` words a finding, for people and for scripts; `list`
// and the camera choice give the same advice when no camera can be opened.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/driver/interface_findings.h"

namespace corvane::cli {

// One line: the interface, its driver and what that means.
std::string InterfaceLine(const CameraInterface& found);
// What the user should do about it; empty when nothing needs doing.
std::string InterfaceAdvice(const CameraInterface& found);
// The status document: `driverNeeded` and one object per interface.
nlohmann::json InterfacesJson(bool driverNeeded, const std::vector<CameraInterface>& found);

}  // namespace corvane::cli
