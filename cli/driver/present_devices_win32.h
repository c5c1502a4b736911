// SPDX-License-Identifier: Apache-2.0
#pragma once
// The devices present now, of every class, as SetupAPI lists them. Windows
// builds only.
#include <vector>

#include "cli/driver/interface_findings.h"

namespace corvane::cli {

std::vector<DeviceRecord> ListPresentDevices();

}  // namespace corvane::cli
