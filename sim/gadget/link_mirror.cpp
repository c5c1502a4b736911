// SPDX-License-Identifier: Apache-2.0
#include "sim/gadget/link_mirror.h"

#include <algorithm>

#include "wire/transfer_header.h"

namespace corvane::gadget {
namespace {

// Follows the framing from the sizes and bytes of finished transfers: Next reports what the
// current phase expects, and Moved advances the phase.
constexpr std::uint32_t kHeaderSize = wire::TransferHeader::kSize;

}  // namespace

LinkTransfer LinkMirror::Next() const {
  switch (phase_) {
    case Phase::Header:
      return {false, kHeaderSize};
    case Phase::Answer:
      return {true, kHeaderSize};
    case Phase::Data:
      break;
  }
  // With 150000 bytes left and a step of 65536, the pieces are 65536, 65536 and 18928.
  return {hostReads_, std::min(step_, remaining_)};
}

void LinkMirror::Moved(const std::uint8_t* data, std::uint32_t size) {
  // A short transfer breaks the framing; returning here also keeps partial headers from the
  // decoders below.
  if (size != Next().size) {
    Reset();
    return;
  }
  switch (phase_) {
    case Phase::Header: {
      const std::int64_t length = wire::DecodeTransferHeader({data, size})->length;
      hostReads_ = length > 0;
      // The sign carries the direction: 512 is read by the host, -512 is written by it.
      remaining_ = static_cast<std::uint32_t>(hostReads_ ? length : -length);
      phase_ = Phase::Answer;
      return;
    }
    case Phase::Answer: {
      const std::int32_t step = wire::DecodeStepSizeAnswer({data, size})->stepSize;
      step_ = step > 0 ? static_cast<std::uint32_t>(step) : 0;
      // An empty block or a step that is not positive has no data phase.
      phase_ = step_ > 0 && remaining_ > 0 ? Phase::Data : Phase::Header;
      return;
    }
    case Phase::Data:
      remaining_ -= size;
      if (remaining_ == 0) phase_ = Phase::Header;
      return;
  }
}

}  // namespace corvane::gadget
