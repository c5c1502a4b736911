// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which bulk transfer the host makes next on the camera link. A gadget only
// sees its own side of an endpoint: it must queue a read of the size the
// host will write (a longer read would wait for more packets) and hand the
// camera an IN transfer only when the host is about to read one. The framing
// fixes both: an 8-byte header OUT, its 8-byte answer IN, then the announced
// block in the announced direction in pieces of at most the answered step.
#include <cstdint>

namespace corvane::gadget {

struct LinkTransfer {
  bool in = false;  // device to host
  std::uint32_t size = 0;
};

class LinkMirror {
 public:
  LinkTransfer Next() const;
  // A transfer of Next() that the camera answered in full with these bytes.
  void Moved(const std::uint8_t* data, std::uint32_t size);
  // The camera forgot the framed transfer (a fault, a protocol error, a reset).
  void Reset() { phase_ = Phase::Header; }

 private:
  enum class Phase { Header, Answer, Data };
  Phase phase_ = Phase::Header;
  bool hostReads_ = false;
  std::uint32_t remaining_ = 0;
  std::uint32_t step_ = 0;
};

}  // namespace corvane::gadget
