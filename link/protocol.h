#pragma once
// The camera's request and command protocol. Every exchange holds
// deviceTableLock from its first transfer to its last, retries and link
// resets included.
#include <cstdint>

#include "kit/wdu.h"
#include "platform/result.h"

namespace corvane {

// The reply of the programming-status command.
struct ProgramStatus {
  std::uint8_t state;
  std::uint8_t percent;
};

// Identity requests, made once per camera at arrival. E_FAIL on any failure,
// a stall included; the output is written only on success.
HRESULT QueryDeviceNumber(WDU_DEVICE_HANDLE device, std::uint32_t* deviceNumber);
HRESULT QueryLinkTag(WDU_DEVICE_HANDLE device, std::uint16_t* linkTag);

// Sends one CommandPacket to a recorded camera and reads its reply of
// `replySize` bytes, with at most two attempts and a link reset after each
// failed one; a stall ends it after one reset with E_ABORT.
HRESULT SendCommand(std::uint32_t deviceNumber, std::uint16_t code, const void* payload,
                    void* reply, std::uint32_t payloadLength, std::uint32_t replySize);

HRESULT QueryCameraInfo(std::uint32_t deviceNumber, std::uint8_t* cameraInfo /* 30 bytes */);
// The camera's ImageFamily from the model tag in its CameraInfo.
HRESULT QueryCameraFamily(std::uint32_t deviceNumber, std::int32_t* family);
HRESULT DownloadImage(std::uint32_t deviceNumber, const std::uint8_t* image, std::uint32_t length);
HRESULT QueryProgramStatus(std::uint32_t deviceNumber, ProgramStatus* status);
HRESULT ReadBackFlash(std::uint32_t deviceNumber, std::uint8_t* buffer, std::uint32_t length);

// Finds the first model tag in a CameraInfo, as QueryCameraFamily does after
// it received one. E_FAIL when none occurs.
HRESULT FamilyFromCameraInfo(const std::uint8_t* cameraInfo /* 30 bytes */, std::int32_t* family);

}  // namespace corvane
