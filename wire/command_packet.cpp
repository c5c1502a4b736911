// SPDX-License-Identifier: Apache-2.0
#include "wire/command_packet.h"

#include <algorithm>

#include "wire/little_endian.h"

namespace corvane::wire {

// Writes a command into one flat block and reads it back through the same offsets, so both
// directions agree on the layout. The caller provides the room: a 4-byte payload needs 9 + 4 = 13
// bytes.
void EncodeCommandPacket(const CommandPacket& packet, std::uint8_t* out) {
  out[CommandPacket::kMarkerOffset] = CommandPacket::kMarker;
  PutLe16(out + CommandPacket::kLinkTagOffset, packet.linkTag);
  PutLe32(out + CommandPacket::kDeviceNumberOffset, packet.deviceNumber);
  PutLe16(out + CommandPacket::kCodeOffset, packet.code);
  std::copy(packet.payload.begin(), packet.payload.end(), out + CommandPacket::kHeaderSize);
}

std::optional<CommandPacket> DecodeCommandPacket(std::span<const std::uint8_t> block) {
  // The size is tested first, so the marker is read only where there is one. A block of exactly 9
  // bytes passes and gives an empty payload.
  if (block.size() < CommandPacket::kHeaderSize ||
      block[CommandPacket::kMarkerOffset] != CommandPacket::kMarker)
    return std::nullopt;
  const std::uint8_t* at = block.data();
  return CommandPacket{
      GetLe16(at + CommandPacket::kLinkTagOffset), GetLe32(at + CommandPacket::kDeviceNumberOffset),
      GetLe16(at + CommandPacket::kCodeOffset), block.subspan(CommandPacket::kHeaderSize)};
}

}  // namespace corvane::wire
