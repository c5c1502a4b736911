// SPDX-License-Identifier: Apache-2.0
#pragma once
// The wait while a camera programs its flash after a download: polls its
// programming status and moves the progress bar, which it leaves at 0.
// Reports nothing of its own, so it has no outcome: the read-back that
// follows decides, unless the run was stopped meanwhile (run_stop.h).
#include <cstdint>

#include "flash/flash_view.h"

namespace corvane {

void WaitWhileProgramming(FlashView& view, std::uint32_t deviceNumber);

}  // namespace corvane
