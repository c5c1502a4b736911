// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the camera saw, for tests to check the effects on its side.
#include <cstdint>
#include <map>

namespace corvane::sim {

struct CameraCounters {
  int resets = 0;  // vendor reset requests received, stalled ones included
  std::map<std::uint8_t, int> identityRequests;  // by request byte (0x40, 0x42)
  std::map<std::uint16_t, int> commands;         // well-addressed command packets, by code
  int refusedBlocks = 0;   // written blocks that were no valid request or command
  int protocolErrors = 0;  // transfers out of sequence, answered with a stall
};

}  // namespace corvane::sim
