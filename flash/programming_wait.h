#pragma once
// The wait while a camera programs its flash after a download: polls its
// programming status and moves the progress bar. Reports nothing of its own;
// the read-back that follows decides the outcome.
#include <cstdint>

#include "flash/flash_view.h"

namespace corvane {

void WaitWhileProgramming(FlashView& view, std::uint32_t deviceNumber);

}  // namespace corvane
