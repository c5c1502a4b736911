// SPDX-License-Identifier: Apache-2.0
#include "link/commands.h"

#include <cstring>
#include <span>

#include "link/camera_pauses.h"
#include "link/device_table.h"
#include "link/framing.h"
#include "platform/memory/heap.h"
#include "wire/command_packet.h"
#include "wire/download_words.h"
#include "wire/transfer_header.h"

namespace corvane {
namespace {

constexpr int kAttempts = 2;
constexpr std::uint32_t kMaxFramedLength = wire::TransferHeader::kMaxLength;

struct ModelTag {
  const char* tag;
  std::int32_t family;
};
// In the order they are tried: the first that occurs decides.
constexpr ModelTag kModelTags[] = {
    {"QME", 1}, {"QMC", 0}, {"QMD", 0}, {"QMB", 0}, {"QMA", 2},
};

constexpr std::uint32_t kHeaderSize = wire::CommandPacket::kHeaderSize;

// One attempt; the packet buffer lives only for it. A missing payload leaves
// its bytes 0.
ResultCode TryCommand(WDU_DEVICE_HANDLE device, wire::CommandPacket command,
                      std::uint32_t payloadLength, void* reply, std::uint32_t replySize,
                      ResultCode result) {
  const std::uint32_t packetSize = kHeaderSize + payloadLength;
  auto* packet = static_cast<std::uint8_t*>(heap::Allocate(packetSize));
  if (packet == nullptr) return kOutOfMemory;

  wire::EncodeCommandPacket(command, packet);
  // Zero only what the encoding leaves unwritten: the image is about to be
  // copied over the rest, and zeroing it first would be a needless pass.
  std::memset(packet + command.size(), 0, packetSize - command.size());

  const ResultCode sent = UsbTransfer(device, 0, packet, static_cast<std::int32_t>(packetSize));
  if (Failed(sent)) {
    if (sent == kAbort) result = kAbort;
  } else {
    const ResultCode received = UsbTransfer(device, 1, reply, static_cast<std::int32_t>(replySize));
    if (Succeeded(received))
      result = kOk;
    else if (received == kAbort)
      result = kAbort;
  }
  heap::Free(packet);
  return result;
}

ResultCode ToCommandResult(ResultCode result) {
  if (Succeeded(result)) return kOk;
  return result == kAbort ? kAbort : kFail;
}

}  // namespace

ResultCode SendCommand(std::uint32_t deviceNumber, std::uint16_t code, const void* payload,
                       void* reply, std::uint32_t payloadLength, std::uint32_t replySize) {
  // A packet or reply the header's signed length cannot announce is refused
  // before anything is taken or sent.
  if (payloadLength > kMaxFramedLength - kHeaderSize || replySize > kMaxFramedLength) return kFail;

  WDU_DEVICE_HANDLE device = nullptr;
  std::uint16_t linkTag = 0;
  // What is left of the camera's pause is waited out before the lock, so
  // that the other cameras' commands go on meanwhile.
  if (Failed(FindDevice(deviceNumber, &device, &linkTag))) return kFail;
  WaitOutPause(device);

  MutexHold hold(deviceTableLock);
  if (!hold.obtained()) return kFail;
  if (Failed(FindDevice(deviceNumber, &device, &linkTag))) return kFail;

  wire::CommandPacket command{linkTag, deviceNumber, code, {}};
  if (payload != nullptr)
    command.payload = {static_cast<const std::uint8_t*>(payload), payloadLength};

  ResultCode result = kFail;
  int spent = 0;
  do {
    result = TryCommand(device, command, payloadLength, reply, replySize, result);
    if (Failed(result)) {
      UsbResetLink(device);
      if (result != kAbort) ++spent;
    }
  } while (spent < kAttempts && Failed(result) && result != kAbort);
  return result;
}

ResultCode QueryCameraInfo(std::uint32_t deviceNumber, std::uint8_t* cameraInfo) {
  if (cameraInfo == nullptr) return kInvalidArg;
  return ToCommandResult(
      SendCommand(deviceNumber, wire::CMD_GET_INFO, nullptr, cameraInfo, 0, wire::kCameraInfoSize));
}

ResultCode QueryProgramStatus(std::uint32_t deviceNumber, ProgramStatus* status) {
  if (status == nullptr) return kInvalidArg;
  std::uint8_t reply[ProgramStatus::kSize];
  const ResultCode result = ToCommandResult(
      SendCommand(deviceNumber, wire::CMD_GET_PROGRAM_STATUS, nullptr, reply, 0, sizeof reply));
  if (Succeeded(result)) *status = *wire::DecodeProgramStatus(reply);
  return result;
}

ResultCode ReadBackFlash(std::uint32_t deviceNumber, std::uint8_t* buffer, std::uint32_t length) {
  if (buffer == nullptr || length == 0) return kInvalidArg;
  return ToCommandResult(
      SendCommand(deviceNumber, wire::CMD_READ_BACK, nullptr, buffer, 0, length));
}

ResultCode DownloadImage(std::uint32_t deviceNumber, const std::uint8_t* image,
                         std::uint32_t length) {
  if (image == nullptr || length == 0) return kInvalidArg;

  // A reply that does not overwrite the word counts as a refusal.
  wire::DownloadWordBytes replyWord = wire::EncodeReplyWord(-1);
  const wire::DownloadWordBytes lengthPayload = wire::EncodeImageLength(length);

  ResultCode result = SendCommand(deviceNumber, wire::CMD_BEGIN_DOWNLOAD, lengthPayload.data(),
                                  replyWord.data(), lengthPayload.size(), replyWord.size());
  if (Failed(result)) return ToCommandResult(result);
  if (*wire::DecodeReplyWord(replyWord) < 0) return kFail;

  result = SendCommand(deviceNumber, wire::CMD_DOWNLOAD_DATA, image, replyWord.data(), length,
                       replyWord.size());
  if (Failed(result)) return ToCommandResult(result);
  if (*wire::DecodeReplyWord(replyWord) < 0) return kFail;
  return kOk;
}

ResultCode FamilyFromCameraInfo(const std::uint8_t* cameraInfo, std::int32_t* family) {
  const std::string_view text =
      *wire::DecodeCameraInfo(std::span(cameraInfo, wire::kCameraInfoSize));
  for (const ModelTag& tag : kModelTags) {
    if (text.find(tag.tag) != std::string_view::npos) {
      *family = tag.family;
      return kOk;
    }
  }
  return kFail;
}

ResultCode QueryCameraFamily(std::uint32_t deviceNumber, std::int32_t* family) {
  std::uint8_t info[wire::kCameraInfoSize] = {};
  if (Failed(QueryCameraInfo(deviceNumber, info))) return kFail;
  // Byte 24 is overwritten before the search, so the text never ends there
  // and a tag across it is never found.
  info[24] = 0x0A;
  return FamilyFromCameraInfo(info, family);
}

}  // namespace corvane
