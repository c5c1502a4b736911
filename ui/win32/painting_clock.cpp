// SPDX-License-Identifier: Apache-2.0
#include "ui/win32/painting_clock.h"

#include <algorithm>

#include "ui/win32/paint_waiting_windows.h"

namespace corvane {

namespace {

// Long enough not to busy the processor, short enough that a window
// uncovered during a pause is painted before anyone notices.
constexpr std::uint32_t kSliceMs = 50;

}  // namespace

PaintingClock::PaintingClock() : inner_(clock::Current()), thread_(GetCurrentThreadId()) {}

void PaintingClock::Sleep(std::uint32_t ms) {
  if (GetCurrentThreadId() != thread_) {
    inner_.Sleep(ms);
    return;
  }
  PaintWaitingWindows();
  while (ms > 0) {
    const std::uint32_t slice = std::min(ms, kSliceMs);
    inner_.Sleep(slice);
    ms -= slice;
    PaintWaitingWindows();
  }
}

}  // namespace corvane
