// SPDX-License-Identifier: Apache-2.0
#include "link/camera_pauses.h"

#include <map>
#include <mutex>

#include "platform/clock.h"

namespace corvane {
namespace {

struct Pause {
  std::uint64_t fromMs;
  std::uint32_t ms;
};

std::mutex pausesLock;
std::map<WDU_DEVICE_HANDLE, Pause> pauses;

// The clock counts whole milliseconds, so k of them passed may be a little
// less than k: one more is waited, unless none passed and the whole pause is.
std::uint32_t Remaining(const Pause& pause, std::uint64_t nowMs) {
  const std::uint64_t passed = nowMs > pause.fromMs ? nowMs - pause.fromMs : 0;
  if (passed == 0) return pause.ms;
  return passed > pause.ms ? 0 : static_cast<std::uint32_t>(pause.ms + 1 - passed);
}

}  // namespace

void PauseBeforeNext(WDU_DEVICE_HANDLE device, std::uint32_t ms) {
  const std::uint64_t now = clock::NowMs();
  std::lock_guard hold(pausesLock);
  // Pauses over by now are forgotten, those of cameras gone included.
  std::erase_if(pauses, [now](const auto& entry) { return Remaining(entry.second, now) == 0; });
  pauses[device] = Pause{now, ms};
}

void WaitOutPause(WDU_DEVICE_HANDLE device) {
  std::uint32_t remaining = 0;
  {
    std::lock_guard hold(pausesLock);
    const auto pause = pauses.find(device);
    if (pause == pauses.end()) return;
    remaining = Remaining(pause->second, clock::NowMs());
    pauses.erase(pause);
  }
  if (remaining > 0) clock::Sleep(remaining);
}

void ForgetPause(WDU_DEVICE_HANDLE device) {
  std::lock_guard hold(pausesLock);
  pauses.erase(device);
}

void ForgetPauses() {
  std::lock_guard hold(pausesLock);
  pauses.clear();
}

}  // namespace corvane
