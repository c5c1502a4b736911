// SPDX-License-Identifier: Apache-2.0
#pragma once
// The camera's side of the bulk framing. It waits for an 8-byte header on OUT
// (signed length: +n the host reads n bytes, -n it writes n), answers 8 bytes
// on IN (its step size, then 4 zero bytes), then moves the block in the
// announced direction in pieces of at most the step size. A step size of 0 or
// less, a write longer than the camera takes, or a read with no matching
// reply is answered with step size 0 and moves nothing.
//
// Anything out of sequence (a header of the wrong size, data in the wrong
// direction or in pieces larger than the step, an answer read into fewer than
// 8 bytes, a transfer while the camera waits for something else) is a
// protocol error: that transfer stalls and the camera forgets the framed
// transfer, waiting for a header again. Not thread-safe.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "kit/simulated/device_peer.h"
#include "sim/camera_block.h"
#include "sim/camera_faults.h"

namespace corvane::sim {

// Puts the reply's bytes from `offset` on into `out`.
using ReplyReader = std::function<void(std::uint32_t offset, std::span<std::uint8_t> out)>;
// A reader of bytes held for the reply.
ReplyReader HeldReply(std::vector<std::uint8_t> bytes);

class FramedLink {
 public:
  // What the framing carries.
  class Blocks {
   public:
    virtual ~Blocks() = default;
    virtual bool AcceptsWrite(std::uint32_t length) = 0;
    virtual void Written(CameraBlock block) = 0;
    // The bytes a read of `length` receives; nothing refuses the read.
    // How a read of `length` gets its bytes, piece by piece as the host
    // reads them; nothing refuses the read.
    virtual std::optional<ReplyReader> Reply(std::uint32_t length) = 0;
  };

  FramedLink(Blocks& blocks, std::int32_t stepSize) : blocks_(blocks), stepSize_(stepSize) {}

  LinkPhase phase() const { return phase_; }
  int protocolErrors() const { return protocolErrors_; }

  // `limit`, when given, cuts the transfer short: only that many bytes move,
  // and a cut header is dropped.
  kit::PeerAnswer Out(const std::uint8_t* data, std::uint32_t size,
                      std::optional<std::uint32_t> limit);
  kit::PeerAnswer In(std::uint8_t* data, std::uint32_t size, std::optional<std::uint32_t> limit);
  // Back to waiting for a header.
  void Reset();

 private:
  void Announce(std::int32_t length);
  kit::PeerAnswer ProtocolError();

  Blocks& blocks_;
  const std::int32_t stepSize_;
  LinkPhase phase_ = LinkPhase::Header;
  bool hostWrites_ = false;
  std::int32_t answer_ = 0;
  std::uint32_t length_ = 0;
  std::uint32_t done_ = 0;
  CameraBlock block_;  // what the host writes
  ReplyReader reply_;  // what the host reads
  int protocolErrors_ = 0;
};

}  // namespace corvane::sim
