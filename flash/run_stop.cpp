// SPDX-License-Identifier: Apache-2.0
#include "flash/run_stop.h"

#include <atomic>

namespace corvane {
namespace {

// Asked from every camera's thread under flash --all.
std::atomic<StopCheck> stopCheck{nullptr};

}  // namespace

void SetStopCheck(StopCheck check) {
  stopCheck = check;
}

bool RunStopped() {
  const StopCheck check = stopCheck.load();
  return check != nullptr && check();
}

}  // namespace corvane
