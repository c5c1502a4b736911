#pragma once
// The identity requests, made once per camera at arrival. Each exchange holds
// deviceTableLock from its first transfer to its last, retries and link
// resets included.
#include <cstdint>

#include "kit/wdu.h"
#include "platform/result.h"

namespace corvane {

// E_FAIL on any failure, a stall included; the output is written only on
// success.
HRESULT QueryDeviceNumber(WDU_DEVICE_HANDLE device, std::uint32_t* deviceNumber);
HRESULT QueryLinkTag(WDU_DEVICE_HANDLE device, std::uint16_t* linkTag);

}  // namespace corvane
