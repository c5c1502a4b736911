// SPDX-License-Identifier: Apache-2.0
#pragma once
// The first byte where a camera's flash differs from the file, for stderr.
#include <string>

#include "flash/flash_outcome.h"

namespace corvane::cli {

// Tells a flash fault (a byte or two off) from a wrong file (off from the start).
std::string DifferenceText(const FlashDifference& difference);

}  // namespace corvane::cli
