// SPDX-License-Identifier: Apache-2.0
#pragma once
// Why a path cannot be reached, in the system's own words (a missing file, a
// folder that may not be searched); empty when it is there.
#include <string>

namespace corvane {

std::string PathStatusText(const std::string& path);

}  // namespace corvane
