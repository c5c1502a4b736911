// SPDX-License-Identifier: Apache-2.0
#pragma once
// The bus of real cameras. A build without USB (CORVANE_BUILD_USB=OFF) has
// none: its implementation file refuses, so that only virtual cameras work.
#include <memory>

#include "kit/bus.h"

namespace corvane::cli {

// Throws Failure (kExitUnavailable) in a build without USB.
std::unique_ptr<kit::Bus> MakeRealUsbBus(bool libusbDebug);

}  // namespace corvane::cli
