// SPDX-License-Identifier: Apache-2.0
#include "cli/words/transfer_failures.h"

namespace corvane::cli {

// Keeps the status of the latest failed bulk or control transfer for each device handle, with one
// mutex guarding the map in all three methods. A success returns early and clears nothing, so a
// stall followed by a good retry stays on record until Forget.
void TransferFailures::Record(const kit::TraceRecord& record) {
  const bool transfer =
      record.kind == kit::TraceRecord::Kind::Bulk || record.kind == kit::TraceRecord::Kind::Control;
  if (!transfer || record.status == KIT_SUCCESS) return;
  std::lock_guard lock(mutex_);
  failures_[record.device] = record.status;
}

void TransferFailures::Forget(WDU_DEVICE_HANDLE device) {
  std::lock_guard lock(mutex_);
  failures_.erase(device);
}

std::optional<DWORD> TransferFailures::LastFailure(WDU_DEVICE_HANDLE device) const {
  std::lock_guard lock(mutex_);
  const auto it = failures_.find(device);
  if (it == failures_.end()) return std::nullopt;
  return it->second;
}

}  // namespace corvane::cli
