// SPDX-License-Identifier: Apache-2.0
#include "sim/framed_link.h"

#include <algorithm>

#include "wire/transfer_header.h"

namespace corvane::sim {
namespace {

using kit::PeerAnswer;
// Runs the header, answer and data cycle as a state machine on phase_. Out takes headers and
// written data, In gives answers and read data, and Announce settles at the header whether data
// will follow, asking blocks_ for acceptance or a reply. length_ and done_ track the block, and
// completing it leads back to the header phase.
constexpr std::uint32_t kHeaderSize = wire::TransferHeader::kSize;

PeerAnswer Ok(std::uint32_t moved) {
  return PeerAnswer{PeerAnswer::Kind::Ok, moved};
}

}  // namespace

ReplyReader HeldReply(std::vector<std::uint8_t> bytes) {
  return [bytes = std::move(bytes)](std::uint32_t offset, std::span<std::uint8_t> out) {
    std::copy_n(bytes.begin() + offset, out.size(), out.begin());
  };
}

PeerAnswer FramedLink::Out(const std::uint8_t* data, std::uint32_t size,
                           std::optional<std::uint32_t> limit) {
  if (limit) size = std::min(size, *limit);
  switch (phase_) {
    case LinkPhase::Header:
      if (const auto header = wire::DecodeTransferHeader({data, size})) {
        Announce(header->length);
        return Ok(size);
      }
      // A header spoiled by a planned cut is not the host's mistake, so it counts as moved and the
      // phase stays Header.
      return limit ? Ok(size) : ProtocolError();
    case LinkPhase::Data: {
      const std::uint32_t remaining = length_ - done_;
      // The cast keeps its value, as Data is entered only with a positive step size. Pieces
      // shorter than the step are accepted.
      if (!hostWrites_ || size > static_cast<std::uint32_t>(stepSize_) || size > remaining) {
        return ProtocolError();
      }
      block_.Append(data, size);
      done_ += size;
      if (done_ == length_) {
        // Set before the callback, so that Written finds the link already waiting for the next
        // header.
        phase_ = LinkPhase::Header;
        blocks_.Written(std::move(block_));
        block_ = {};
      }
      return Ok(size);
    }
    case LinkPhase::Answer:
    case LinkPhase::Any:
      break;
  }
  return ProtocolError();
}

PeerAnswer FramedLink::In(std::uint8_t* data, std::uint32_t size,
                          std::optional<std::uint32_t> limit) {
  switch (phase_) {
    case LinkPhase::Answer: {
      // Only the host's own size can be an error here; a planned cut delivers part of the answer
      // and the phase still moves on.
      if (!limit && size < kHeaderSize) return ProtocolError();
      const wire::FramingBytes answer = wire::EncodeStepSizeAnswer({answer_});
      const std::uint32_t moved = std::min({kHeaderSize, size, limit.value_or(kHeaderSize)});
      std::copy_n(answer.begin(), moved, data);
      phase_ = answer_ > 0 ? LinkPhase::Data : LinkPhase::Header;
      return Ok(moved);
    }
    case LinkPhase::Data: {
      if (hostWrites_) return ProtocolError();
      // Asking for more than a step is no error when reading: at step size 512, a 1000-byte reply
      // read with a 4096-byte buffer arrives as 512 and then 488.
      std::uint32_t moved =
          std::min({size, static_cast<std::uint32_t>(stepSize_), length_ - done_});
      if (limit) moved = std::min(moved, *limit);
      reply_(done_, {data, moved});
      done_ += moved;
      if (done_ == length_) Reset();
      return Ok(moved);
    }
    case LinkPhase::Header:
    case LinkPhase::Any:
      break;
  }
  return ProtocolError();
}

void FramedLink::Reset() {
  phase_ = LinkPhase::Header;
  // Released, not kept: a block may be as large as the flash.
  block_ = {};
  reply_ = nullptr;
}

void FramedLink::Announce(std::int32_t length) {
  phase_ = LinkPhase::Answer;
  block_ = {};
  reply_ = nullptr;
  done_ = 0;
  answer_ = stepSize_;
  const std::int64_t announced = length;
  hostWrites_ = announced < 0;
  // Negated in 64 bits because the most negative 32-bit length, -2147483648, has no positive
  // 32-bit signed counterpart but fits the unsigned length_.
  length_ = static_cast<std::uint32_t>(hostWrites_ ? -announced : announced);
  if (length_ == 0) {
    answer_ = 0;
  } else if (hostWrites_) {
    if (blocks_.AcceptsWrite(length_)) {
      // Taken whole, so the pieces never move once they have arrived.
      block_ = CameraBlock(length_);
    } else {
      answer_ = 0;
    }
  } else if (auto reply = blocks_.Reply(length_)) {
    reply_ = std::move(*reply);
  } else {
    answer_ = 0;
  }
}

PeerAnswer FramedLink::ProtocolError() {
  ++protocolErrors_;
  // Drops a partly written block without handing it to blocks_; the error count survives.
  Reset();
  return PeerAnswer{PeerAnswer::Kind::Stall, 0};
}

}  // namespace corvane::sim
