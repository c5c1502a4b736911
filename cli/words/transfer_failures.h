// SPDX-License-Identifier: Apache-2.0
#pragma once
// The last failed transfer of each device handle, from the kit's trace: the
// cause a failure message names ("the camera stalled the transfer"). The
// link's retries and resets pass through unchanged; a reset that goes
// through leaves the failure before it standing.
#include <map>
#include <mutex>
#include <optional>

#include "kit/kit.h"

namespace corvane::cli {

class TransferFailures : public kit::TraceSink {
 public:
  void Record(const kit::TraceRecord& record) override;
  // From now on, only later failures on `device` count.
  void Forget(WDU_DEVICE_HANDLE device);
  // The kit's status of the last transfer on `device` that failed since
  // Forget; nothing when none did.
  std::optional<DWORD> LastFailure(WDU_DEVICE_HANDLE device) const;

 private:
  mutable std::mutex mutex_;
  std::map<WDU_DEVICE_HANDLE, DWORD> failures_;
};

}  // namespace corvane::cli
