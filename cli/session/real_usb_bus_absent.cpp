// SPDX-License-Identifier: Apache-2.0
#include "cli/session/real_usb_bus.h"
#include "cli/words/failure.h"

namespace corvane::cli {

std::unique_ptr<kit::Bus> MakeRealUsbBus(bool) {
  throw Failure(kExitUnavailable,
                "this corvane-cli is built without USB (CORVANE_BUILD_USB=OFF) and reaches no "
                "real camera; --simulate gives virtual ones");
}

}  // namespace corvane::cli
