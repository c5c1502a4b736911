// SPDX-License-Identifier: Apache-2.0
#pragma once
// The wait for the cameras attached when the driver connection opened.
#include <cstdint>

#include "cli/session/transfer_activity.h"
#include "kit/wdu.h"

namespace corvane::cli {

// True once the kit has reported every camera attached at its start. The
// wait has no fixed length: it gives up only after `quietMs` of clock time
// in which the kit was not busy (see TransferActivity), so it covers every
// identity exchange, both attempts and their resets, of however many
// cameras, while each transfer keeps to its own time-out.
bool AwaitAttachedReports(WDU_DRIVER_HANDLE driver, const TransferActivity& activity,
                          std::uint32_t quietMs);

}  // namespace corvane::cli
