// SPDX-License-Identifier: Apache-2.0
#pragma once
// The CommandPacket: a marker, the camera's linkTag and deviceNumber, a
// command code and the command's payload, packed without gaps. Each command
// is answered by a reply of the size the command fixes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace corvane::wire {

inline constexpr std::uint16_t CMD_GET_INFO = 0x4017;            // reply: CameraInfo
inline constexpr std::uint16_t CMD_GET_PROGRAM_STATUS = 0x4022;  // reply: ProgramStatus
inline constexpr std::uint16_t CMD_BEGIN_DOWNLOAD = 0x8019;      // payload: image length
inline constexpr std::uint16_t CMD_DOWNLOAD_DATA = 0x8820;       // payload: the whole image
inline constexpr std::uint16_t CMD_READ_BACK = 0x4821;  // reply: as many flash bytes as read

struct CommandPacket {
  static constexpr std::uint8_t kMarker = 0x4F;
  static constexpr std::size_t kMarkerOffset = 0;
  static constexpr std::size_t kLinkTagOffset = 1;
  static constexpr std::size_t kDeviceNumberOffset = 3;
  static constexpr std::size_t kCodeOffset = 7;
  static constexpr std::size_t kHeaderSize = 9;  // where the payload begins

  std::uint16_t linkTag = 0;
  std::uint32_t deviceNumber = 0;
  std::uint16_t code = 0;
  std::span<const std::uint8_t> payload;

  std::size_t size() const { return kHeaderSize + payload.size(); }
};

// Writes packet.size() bytes at `out`.
void EncodeCommandPacket(const CommandPacket& packet, std::uint8_t* out);
// Nothing for a block shorter than the header or with another marker. The
// payload refers into `block`.
std::optional<CommandPacket> DecodeCommandPacket(std::span<const std::uint8_t> block);

}  // namespace corvane::wire
