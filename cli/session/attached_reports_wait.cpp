// SPDX-License-Identifier: Apache-2.0
#include "cli/session/attached_reports_wait.h"

#include <algorithm>

#include "kit/kit.h"
#include "platform/clock.h"

namespace corvane::cli {
namespace {

// Real time between looks at the clock; the reports end the wait at once.
constexpr std::uint32_t kLookMs = 20;

}  // namespace

bool AwaitAttachedReports(WDU_DRIVER_HANDLE driver, const TransferActivity& activity,
                          std::uint32_t quietMs) {
  const std::uint64_t startMs = clock::NowMs();
  while (!kit::WaitForAttachedReports(driver, kLookMs)) {
    if (clock::NowMs() > std::max(startMs, activity.BusyUntilMs()) + quietMs) return false;
  }
  return true;
}

}  // namespace corvane::cli
