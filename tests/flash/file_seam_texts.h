// SPDX-License-Identifier: Apache-2.0
#pragma once
// The system's own words for a failure, as each platform's file seam
// test knows them.
#include <string>

namespace corvane {

// For a file that is not there.
std::string MissingFileText();

}  // namespace corvane
