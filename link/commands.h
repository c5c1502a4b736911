// SPDX-License-Identifier: Apache-2.0
#pragma once
// The camera's commands, addressed by deviceNumber. Every exchange holds
// deviceTableLock from its first transfer to its last, retries and link
// resets included.
#include <cstdint>

#include "platform/result.h"
#include "wire/camera_info.h"
#include "wire/program_status.h"

namespace corvane {

using wire::ProgramStatus;

// Sends one CommandPacket to a recorded camera and reads its reply of
// `replySize` bytes, with at most two attempts and a link reset after each
// failed one; a stall ends it after one reset with kAbort.
ResultCode SendCommand(std::uint32_t deviceNumber, std::uint16_t code, const void* payload,
                       void* reply, std::uint32_t payloadLength, std::uint32_t replySize);

ResultCode QueryCameraInfo(std::uint32_t deviceNumber, std::uint8_t* cameraInfo /* 30 bytes */);
// The camera's ImageFamily from the model tag in its CameraInfo.
ResultCode QueryCameraFamily(std::uint32_t deviceNumber, std::int32_t* family);
ResultCode DownloadImage(std::uint32_t deviceNumber, const std::uint8_t* image,
                         std::uint32_t length);
// The status is written only on success.
ResultCode QueryProgramStatus(std::uint32_t deviceNumber, ProgramStatus* status);
ResultCode ReadBackFlash(std::uint32_t deviceNumber, std::uint8_t* buffer, std::uint32_t length);

// Finds the first model tag in a CameraInfo, as QueryCameraFamily does after
// it received one. kFail when none occurs.
ResultCode FamilyFromCameraInfo(const std::uint8_t* cameraInfo /* 30 bytes */,
                                std::int32_t* family);

}  // namespace corvane
