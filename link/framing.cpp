// SPDX-License-Identifier: Apache-2.0
#include "link/framing.h"

#include <algorithm>

#include "link/camera_pauses.h"
#include "link/pipes.h"
#include "platform/clock.h"
#include "wire/reset_request.h"
#include "wire/transfer_header.h"

namespace corvane {
namespace {

// Time-out of every kit call of the framing.
constexpr std::uint32_t kTransferTimeoutMs = 30000;
// Pause after a header answer before writing, and after every read (the
// latter taken before the camera's next transfer).
constexpr std::uint32_t kFramingPauseMs = 2;

ResultCode MapKitStatus(DWORD status) {
  if (status == KIT_SUCCESS) return kOk;
  return status == KIT_STALLED ? kAbort : kFail;
}

// One bulk call that must move exactly `size` bytes: a short completion
// would leave part of the block unmoved while looking like success.
ResultCode MoveExactly(WDU_DEVICE_HANDLE device, std::uint8_t pipe, DWORD read, void* data,
                       std::uint32_t size) {
  DWORD moved = 0;
  const DWORD status =
      WDU_TransferBulk(device, pipe, read, 0, data, size, &moved, kTransferTimeoutMs);
  if (status != KIT_SUCCESS) return MapKitStatus(status);
  return moved == size ? kOk : kFail;
}

ResultCode ExchangeAndMove(WDU_DEVICE_HANDLE device, const BulkPipes& pipes, std::int32_t read,
                           std::uint8_t* buffer, std::int32_t length) {
  // Negating a positive int32 never overflows.
  wire::FramingBytes header = wire::EncodeTransferHeader({read ? length : -length});

  ResultCode result = MoveExactly(device, pipes.out, 0, header.data(), header.size());
  if (Failed(result)) return result;
  // The answer comes into the same area.
  result = MoveExactly(device, pipes.in, 1, header.data(), header.size());
  if (Failed(result)) return result;

  const std::int32_t step = wire::DecodeStepSizeAnswer(header)->stepSize;
  // 0 is the camera's refusal; a negative step can never move data.
  if (step <= 0) return kFail;

  if (!read) clock::Sleep(kFramingPauseMs);

  const std::uint8_t dataPipe = read ? pipes.in : pipes.out;
  for (std::int32_t offset = 0; offset < length;) {
    const std::int32_t chunk = std::min(step, length - offset);
    result = MoveExactly(device, dataPipe, static_cast<DWORD>(read), buffer + offset,
                         static_cast<std::uint32_t>(chunk));
    if (Failed(result)) return result;
    offset += chunk;
  }
  return kOk;
}

}  // namespace

ResultCode UsbTransfer(WDU_DEVICE_HANDLE device, std::int32_t read, void* buffer,
                       std::int32_t length) {
  if (buffer == nullptr || length <= 0) return kInvalidArg;
  WaitOutPause(device);

  WDU_DEVICE* description = nullptr;
  const DWORD status = WDU_GetDeviceInfo(device, &description);
  if (status != KIT_SUCCESS) {
    if (description != nullptr) WDU_PutDeviceInfo(description);
    return MapKitStatus(status);
  }

  ResultCode result = kFail;
  BulkPipes pipes{};
  if (description != nullptr && FindBulkPipes(*description, &pipes)) {
    result = ExchangeAndMove(device, pipes, read, static_cast<std::uint8_t*>(buffer), length);
    if (read) PauseBeforeNext(device, kFramingPauseMs);
  }
  if (description != nullptr) WDU_PutDeviceInfo(description);
  return result;
}

ResultCode UsbResetLink(WDU_DEVICE_HANDLE device) {
  if (device == nullptr) return kFail;
  WaitOutPause(device);
  DWORD moved = 0;
  const DWORD status = WDU_TransferDefaultPipe(device, 0, 0, nullptr, 0, &moved,
                                               wire::kResetSetupPacket.data(), kTransferTimeoutMs);
  return status == KIT_SUCCESS ? kOk : kFail;
}

}  // namespace corvane
