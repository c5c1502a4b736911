// SPDX-License-Identifier: Apache-2.0
#pragma once
// Faults a test plans for a bulk transfer of the camera link.
#include <cstdint>

namespace corvane::sim {

// Where the camera is in a framed transfer when the transfer arrives.
enum class LinkPhase { Any, Header, Answer, Data };
enum class LinkDirection { Any, Out, In };

struct TransferFault {
  enum class Kind {
    Stall,    // the endpoint stalls
    Error,    // the transfer fails
    Timeout,  // the camera does not answer
    Short,    // only `shortCount` bytes move; the camera goes on from what moved
    Unplug,   // the camera pulls itself off the bus
  };
  Kind kind = Kind::Stall;
  LinkPhase phase = LinkPhase::Any;
  LinkDirection direction = LinkDirection::Any;
  // Matching transfers let through before this one strikes.
  int skip = 0;
  std::uint32_t shortCount = 0;
};

}  // namespace corvane::sim
