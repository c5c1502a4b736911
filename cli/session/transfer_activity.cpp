// SPDX-License-Identifier: Apache-2.0
#include "cli/session/transfer_activity.h"

#include <algorithm>

#include "platform/clock.h"

namespace corvane::cli {

TransferActivity::Running::Running(TransferActivity& activity, std::uint32_t timeoutMs)
    : activity_(activity) {
  const std::uint64_t deadline = clock::NowMs() + timeoutMs;
  std::lock_guard lock(activity_.mutex_);
  deadline_ = activity_.deadlines_.insert(deadline);
}

TransferActivity::Running::~Running() {
  const std::uint64_t now = clock::NowMs();
  std::lock_guard lock(activity_.mutex_);
  // Ended by its own time-out too: the exchange goes on with the link reset.
  activity_.lastEndMs_ = std::max(activity_.lastEndMs_, now);
  activity_.deadlines_.erase(deadline_);
}

DWORD TransferActivity::Bulk(kit::BusDeviceId device, std::uint8_t endpoint, std::uint8_t* data,
                             std::uint32_t size, std::uint32_t* moved, std::uint32_t timeoutMs) {
  Running running(*this, timeoutMs);
  return BusLayer::Bulk(device, endpoint, data, size, moved, timeoutMs);
}

DWORD TransferActivity::Control(kit::BusDeviceId device, const kit::SetupPacket& setup,
                                std::uint8_t* data, std::uint32_t* moved, std::uint32_t timeoutMs) {
  Running running(*this, timeoutMs);
  return BusLayer::Control(device, setup, data, moved, timeoutMs);
}

std::uint64_t TransferActivity::BusyUntilMs() const {
  std::lock_guard lock(mutex_);
  if (deadlines_.empty()) return lastEndMs_;
  return std::max(lastEndMs_, *deadlines_.begin());
}

}  // namespace corvane::cli
