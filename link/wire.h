#pragma once
// The camera's wire formats, described once: the transfer header, the reset
// request, the identity requests and the command packet. All integers on the
// wire are little-endian.
#include <cstdint>

namespace corvane::wire {

inline void PutLe16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}
inline void PutLe32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
inline std::uint16_t GetLe16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
inline std::uint32_t GetLe32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// TransferHeader, host to camera: signed length (+n: host reads n, -n: host
// writes n) and a reserved zero word. The camera answers into the same area
// with its step size in the first word.
inline constexpr std::uint32_t kTransferHeaderSize = 8;

// Timeout of every kit call of the framing.
inline constexpr std::uint32_t kTransferTimeoutMs = 30000;
// Pause after a header answer before writing, and after every read.
inline constexpr std::uint32_t kFramingPauseMs = 2;

// The vendor request that returns the camera's link to its idle state:
// host to device, vendor, recipient interface; request 0; interface 3.
inline constexpr std::uint8_t kResetSetupPacket[8] = {0x41, 0x00, 0x00, 0x00,
                                                      0x03, 0x00, 0x00, 0x00};

inline constexpr std::uint8_t kBulkAttributes = 2;
inline constexpr std::uint8_t kEndpointDirectionIn = 0x80;

// Identity requests: one request byte, a reply of status word then value.
struct IdentityRequest {
  std::uint8_t requestByte;
  std::uint32_t replySize;
  std::uint32_t valueOffset;
  std::uint32_t valueSize;
};
inline constexpr IdentityRequest REQ_DEVICE_NUMBER{0x40, 8, 4, 4};
inline constexpr IdentityRequest REQ_LINK_TAG{0x42, 6, 4, 2};

// CommandPacket: marker, linkTag, deviceNumber, command code, payload.
inline constexpr std::uint8_t kCommandMarker = 0x4F;
inline constexpr std::uint32_t kCommandHeaderSize = 9;
inline constexpr std::uint32_t kLinkTagOffset = 1;
inline constexpr std::uint32_t kDeviceNumberOffset = 3;
inline constexpr std::uint32_t kCommandCodeOffset = 7;

inline constexpr std::uint16_t CMD_GET_INFO = 0x4017;
inline constexpr std::uint16_t CMD_GET_PROGRAM_STATUS = 0x4022;
inline constexpr std::uint16_t CMD_BEGIN_DOWNLOAD = 0x8019;
inline constexpr std::uint16_t CMD_DOWNLOAD_DATA = 0x8820;
inline constexpr std::uint16_t CMD_READ_BACK = 0x4821;

inline constexpr std::uint32_t kCameraInfoSize = 30;
inline constexpr std::uint32_t kProgramStatusSize = 2;
inline constexpr std::uint32_t kReplyWordSize = 4;

}  // namespace corvane::wire
