// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which attached camera a command works on: the one --device names, or else
// the only one attached.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/session/usb_session.h"
#include "fleet/silent_devices.h"
#include "kit/bus.h"

namespace corvane::cli {

// Throws Failure: kExitUsage for a --device text that is no deviceNumber or
// for several cameras without --device; kExitNoDevice when the named camera
// is not attached; kExitNoPermission, kExitProtocol (only `silent` devices,
// which did not answer their identity requests) or kExitUnavailable when
// none is.
std::uint32_t ChooseCamera(const std::vector<std::uint32_t>& cameras,
                           const std::vector<kit::AccessProblem>& problems,
                           const std::optional<std::string>& device,
                           const std::vector<fleet::SilentDevice>& silent = {});

// The attached cameras on one of `ports`, every attached camera when `ports`
// is empty. Throws Failure: kExitUsage for a malformed port path; as
// ChooseCamera does when no camera is attached there.
std::vector<std::uint32_t> CamerasToFlash(UsbSession& session,
                                          const std::vector<std::string>& ports);

// Why matching devices could not be opened, for the user; empty when none.
std::string AccessProblemsText(const std::vector<kit::AccessProblem>& problems);

}  // namespace corvane::cli
