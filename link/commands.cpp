#include <cstring>
#include <limits>

#include "link/device_table.h"
#include "link/framing.h"
#include "link/protocol.h"
#include "link/wire.h"
#include "platform/heap.h"

namespace corvane {
namespace {

constexpr int kAttempts = 2;
constexpr std::uint32_t kMaxFramedLength =
    static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());

struct ModelTag {
  const char* tag;
  std::int32_t family;
};
// In the order they are tried: the first that occurs decides.
constexpr ModelTag kModelTags[] = {
    {"QME", 1}, {"QMC", 0}, {"QMD", 0}, {"QMB", 0}, {"QMA", 2},
};

// One attempt; the packet buffer lives only for it.
HRESULT TryCommand(WDU_DEVICE_HANDLE device, std::uint16_t linkTag, std::uint32_t deviceNumber,
                   std::uint16_t code, const void* payload, std::uint32_t payloadLength,
                   void* reply, std::uint32_t replySize, HRESULT result) {
  const std::uint32_t packetSize = wire::kCommandHeaderSize + payloadLength;
  auto* packet = static_cast<std::uint8_t*>(heap::Allocate(packetSize));
  if (packet == nullptr) return E_OUTOFMEMORY;

  std::memset(packet, 0, packetSize);
  packet[0] = wire::kCommandMarker;
  wire::PutLe16(packet + wire::kLinkTagOffset, linkTag);
  wire::PutLe32(packet + wire::kDeviceNumberOffset, deviceNumber);
  wire::PutLe16(packet + wire::kCommandCodeOffset, code);
  if (payloadLength != 0 && payload != nullptr)
    std::memcpy(packet + wire::kCommandHeaderSize, payload, payloadLength);

  const HRESULT sent = UsbTransfer(device, 0, packet, static_cast<std::int32_t>(packetSize));
  if (Failed(sent)) {
    if (sent == E_ABORT) result = E_ABORT;
  } else {
    const HRESULT received = UsbTransfer(device, 1, reply, static_cast<std::int32_t>(replySize));
    if (Succeeded(received))
      result = S_OK;
    else if (received == E_ABORT)
      result = E_ABORT;
  }
  heap::Free(packet);
  return result;
}

HRESULT ToCommandResult(HRESULT result) {
  if (Succeeded(result)) return S_OK;
  return result == E_ABORT ? E_ABORT : E_FAIL;
}

}  // namespace

HRESULT SendCommand(std::uint32_t deviceNumber, std::uint16_t code, const void* payload,
                    void* reply, std::uint32_t payloadLength, std::uint32_t replySize) {
  // A packet or reply the header's signed length cannot announce is refused
  // before anything is taken or sent.
  if (payloadLength > kMaxFramedLength - wire::kCommandHeaderSize || replySize > kMaxFramedLength)
    return E_FAIL;

  MutexHold hold(deviceTableLock);
  if (!hold.obtained()) return E_FAIL;

  WDU_DEVICE_HANDLE device = nullptr;
  std::uint16_t linkTag = 0;
  if (Failed(FindDevice(deviceNumber, &device, &linkTag))) return E_FAIL;

  HRESULT result = E_FAIL;
  int spent = 0;
  do {
    result = TryCommand(device, linkTag, deviceNumber, code, payload, payloadLength, reply,
                        replySize, result);
    if (Failed(result)) {
      UsbResetLink(device);
      if (result != E_ABORT) ++spent;
    }
  } while (spent < kAttempts && Failed(result) && result != E_ABORT);
  return result;
}

HRESULT QueryCameraInfo(std::uint32_t deviceNumber, std::uint8_t* cameraInfo) {
  if (cameraInfo == nullptr) return E_INVALIDARG;
  return ToCommandResult(
      SendCommand(deviceNumber, wire::CMD_GET_INFO, nullptr, cameraInfo, 0, wire::kCameraInfoSize));
}

HRESULT QueryProgramStatus(std::uint32_t deviceNumber, ProgramStatus* status) {
  static_assert(sizeof(ProgramStatus) == wire::kProgramStatusSize);
  if (status == nullptr) return E_INVALIDARG;
  return ToCommandResult(SendCommand(deviceNumber, wire::CMD_GET_PROGRAM_STATUS, nullptr, status, 0,
                                     wire::kProgramStatusSize));
}

HRESULT ReadBackFlash(std::uint32_t deviceNumber, std::uint8_t* buffer, std::uint32_t length) {
  if (buffer == nullptr || length == 0) return E_INVALIDARG;
  return ToCommandResult(
      SendCommand(deviceNumber, wire::CMD_READ_BACK, nullptr, buffer, 0, length));
}

HRESULT DownloadImage(std::uint32_t deviceNumber, const std::uint8_t* image, std::uint32_t length) {
  if (image == nullptr || length == 0) return E_INVALIDARG;

  // A reply that does not overwrite the word counts as a refusal.
  std::uint8_t replyWord[wire::kReplyWordSize];
  wire::PutLe32(replyWord, static_cast<std::uint32_t>(-1));
  std::uint8_t lengthPayload[4];
  wire::PutLe32(lengthPayload, length);

  HRESULT result = SendCommand(deviceNumber, wire::CMD_BEGIN_DOWNLOAD, lengthPayload, replyWord,
                               sizeof lengthPayload, sizeof replyWord);
  if (Failed(result)) return ToCommandResult(result);
  if (static_cast<std::int32_t>(wire::GetLe32(replyWord)) < 0) return E_FAIL;

  result = SendCommand(deviceNumber, wire::CMD_DOWNLOAD_DATA, image, replyWord, length,
                       sizeof replyWord);
  if (Failed(result)) return ToCommandResult(result);
  if (static_cast<std::int32_t>(wire::GetLe32(replyWord)) < 0) return E_FAIL;
  return S_OK;
}

HRESULT FamilyFromCameraInfo(const std::uint8_t* cameraInfo, std::int32_t* family) {
  const auto* text = reinterpret_cast<const char*>(cameraInfo);
  const std::size_t length = strnlen(text, wire::kCameraInfoSize);
  for (const ModelTag& tag : kModelTags) {
    for (std::size_t at = 0; at + 3 <= length; ++at) {
      if (std::memcmp(text + at, tag.tag, 3) == 0) {
        *family = tag.family;
        return S_OK;
      }
    }
  }
  return E_FAIL;
}

HRESULT QueryCameraFamily(std::uint32_t deviceNumber, std::int32_t* family) {
  std::uint8_t info[wire::kCameraInfoSize] = {};
  if (Failed(QueryCameraInfo(deviceNumber, info))) return E_FAIL;
  // Byte 24 is overwritten before the search, so the text never ends there
  // and a tag across it is never found.
  info[24] = 0x0A;
  return FamilyFromCameraInfo(info, family);
}

}  // namespace corvane
