// SPDX-License-Identifier: Apache-2.0
#pragma once
// The identity requests: one request byte from the host, answered by a status
// word (0 when the camera answers) and the value asked for.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corvane::wire {

inline constexpr std::uint8_t REQ_DEVICE_NUMBER = 0x40;
inline constexpr std::uint8_t REQ_LINK_TAG = 0x42;
inline constexpr std::size_t kIdentityRequestSize = 1;

// Where the value of one request's reply lies.
struct IdentityReplyLayout {
  std::uint8_t request;
  std::size_t replySize;
  std::size_t valueOffset;
  std::size_t valueSize;
};
inline constexpr std::size_t kIdentityStatusOffset = 0;
inline constexpr IdentityReplyLayout kDeviceNumberReply{REQ_DEVICE_NUMBER, 8, 4, 4};
inline constexpr IdentityReplyLayout kLinkTagReply{REQ_LINK_TAG, 6, 4, 2};
inline constexpr std::size_t kLargestIdentityReply = 8;

struct IdentityReply {
  std::int32_t status = 0;
  std::uint32_t value = 0;  // the deviceNumber, or the linkTag in 16 bits
};

// The layout of the request a written block makes; nothing when the block is
// no identity request.
const IdentityReplyLayout* DecodeIdentityRequest(std::span<const std::uint8_t> block);

std::vector<std::uint8_t> EncodeIdentityReply(const IdentityReplyLayout& layout,
                                              IdentityReply reply);
// Nothing unless the reply has the layout's size.
std::optional<IdentityReply> DecodeIdentityReply(const IdentityReplyLayout& layout,
                                                 std::span<const std::uint8_t> bytes);

}  // namespace corvane::wire
