// SPDX-License-Identifier: Apache-2.0
#include "wire/identity.h"

#include "wire/little_endian.h"

namespace corvane::wire {

// Recognises an identity request and builds or reads the reply to it. The layout found from the
// request byte is handed to the encoder or the decoder, which take the reply's size and the
// value's place and width from it.
const IdentityReplyLayout* DecodeIdentityRequest(std::span<const std::uint8_t> block) {
  if (block.size() != kIdentityRequestSize) return nullptr;
  // These point at namespace-scope constants, so the returned pointer stays valid after the call.
  for (const IdentityReplyLayout* layout : {&kDeviceNumberReply, &kLinkTagReply}) {
    if (block[0] == layout->request) return layout;
  }
  return nullptr;
}

std::vector<std::uint8_t> EncodeIdentityReply(const IdentityReplyLayout& layout,
                                              IdentityReply reply) {
  std::vector<std::uint8_t> bytes(layout.replySize, 0);
  PutLe32(bytes.data() + kIdentityStatusOffset, static_cast<std::uint32_t>(reply.status));
  std::uint8_t* value = bytes.data() + layout.valueOffset;
  if (layout.valueSize == 4) {
    PutLe32(value, reply.value);
  } else {
    // Only the low 16 bits go out: a value of 0x12345 is sent as 0x2345.
    PutLe16(value, static_cast<std::uint16_t>(reply.value));
  }
  return bytes;
}

std::optional<IdentityReply> DecodeIdentityReply(const IdentityReplyLayout& layout,
                                                 std::span<const std::uint8_t> bytes) {
  // This keeps the reads below in bounds: a 6-byte reply has its value in bytes 4 and 5 only.
  if (bytes.size() != layout.replySize) return std::nullopt;
  const std::uint8_t* value = bytes.data() + layout.valueOffset;
  return IdentityReply{static_cast<std::int32_t>(GetLe32(bytes.data() + kIdentityStatusOffset)),
                       layout.valueSize == 4 ? GetLe32(value) : GetLe16(value)};
}

}  // namespace corvane::wire
