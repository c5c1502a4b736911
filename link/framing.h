// SPDX-License-Identifier: Apache-2.0
#pragma once
// Framed transfers on the camera interface's bulk pipes, and the link reset.
// Callers hold deviceTableLock around them; they take no lock themselves.
#include <cstdint>

#include "kit/wdu.h"
#include "platform/result.h"

namespace corvane {

// Moves `length` bytes (read 1: camera to buffer, 0: buffer to camera) as one
// framed transfer: header out, step-size answer in, data in steps. kOk only
// when every byte moved; kInvalidArg for a missing buffer or a length that
// is not positive; kAbort when the camera stalled a pipe; kFail otherwise.
// The pause a camera needs after a read is taken before its next transfer
// or reset, not at the end of the read (camera_pauses.h).
ResultCode UsbTransfer(WDU_DEVICE_HANDLE device, std::int32_t read, void* buffer,
                       std::int32_t length);

// Sends the vendor reset request. kOk when the kit completed it; kFail for
// a null handle or any failure, a stall included.
ResultCode UsbResetLink(WDU_DEVICE_HANDLE device);

}  // namespace corvane
