// SPDX-License-Identifier: Apache-2.0
#pragma once
// The clock a flash run pauses on while it holds the window's thread. Each
// pause is taken on the clock it wraps, in short slices; between them the
// thread paints what is waiting to be painted, which also shows Windows the
// thread is alive, so the window is never marked "Not Responding". Nothing
// else is taken from the queue: input waits for a message loop, where the
// dialog ignores what comes before the run is over. Pauses taken on other
// threads pass straight through.
#include <windows.h>

#include "platform/clock.h"

namespace corvane {

class PaintingClock : public clock::Clock {
 public:
  // Wraps the clock in use when it is made, for the calling thread.
  PaintingClock();

  std::uint64_t NowMs() override { return inner_.NowMs(); }
  void Sleep(std::uint32_t ms) override;

 private:
  clock::Clock& inner_;
  DWORD thread_;
};

}  // namespace corvane
