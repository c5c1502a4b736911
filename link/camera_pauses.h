// SPDX-License-Identifier: Apache-2.0
#pragma once
// The pause a camera needs after it sent a block is the camera's own: it is
// waited out only before the next transfer to that camera, so that the lock
// every exchange holds is not kept through it while other cameras wait.
#include <cstdint>

#include "kit/wdu.h"

namespace corvane {

// `device` may be addressed again `ms` from now.
void PauseBeforeNext(WDU_DEVICE_HANDLE device, std::uint32_t ms);
// Sleeps what is left of the pause `device` was given, if anything.
void WaitOutPause(WDU_DEVICE_HANDLE device);
// A handle that left may come back for another camera, which owes no pause.
void ForgetPause(WDU_DEVICE_HANDLE device);
void ForgetPauses();

}  // namespace corvane
