// SPDX-License-Identifier: Apache-2.0
#pragma once
// The identity requests, made once per camera at arrival. Each exchange holds
// deviceTableLock from its first transfer to its last, retries and link
// resets included.
#include <cstdint>

#include "kit/wdu.h"
#include "platform/result.h"

namespace corvane {

// kFail on any failure, a stall included; the output is written only on
// success.
ResultCode QueryDeviceNumber(WDU_DEVICE_HANDLE device, std::uint32_t* deviceNumber);
ResultCode QueryLinkTag(WDU_DEVICE_HANDLE device, std::uint16_t* linkTag);

}  // namespace corvane
