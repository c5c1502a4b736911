// SPDX-License-Identifier: Apache-2.0
#pragma once
// The identity requests, made once per camera at arrival. Each exchange holds
// deviceTableLock from its first transfer to its last, retries and link
// resets included: at most two attempts, each failed one (a time-out too)
// followed by the link reset, whose own result changes nothing.
#include <cstdint>

#include "kit/wdu.h"
#include "platform/result.h"

namespace corvane {

// kFail on any failure, a stall included; the output is written only on
// success.
ResultCode QueryDeviceNumber(WDU_DEVICE_HANDLE device, std::uint32_t* deviceNumber);
ResultCode QueryLinkTag(WDU_DEVICE_HANDLE device, std::uint16_t* linkTag);

// While stopped, an exchange that takes deviceTableLock fails at once, and
// the one under way makes no second attempt, so that a camera is never left
// in the middle of one: its failed attempt still ends with the reset.
void StopIdentityRequests();
void ResumeIdentityRequests();
bool IdentityRequestsStopped();
// Stops them and returns once the exchange under way, if any, has ended.
void FinishIdentityExchanges();

}  // namespace corvane
