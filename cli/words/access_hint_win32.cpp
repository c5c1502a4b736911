// SPDX-License-Identifier: Apache-2.0
#include "cli/words/access_hint.h"

namespace corvane::cli {

// Which program holds a device is not something WinUSB tells.
std::string AccessHint(DWORD status) {
  switch (status) {
    case KIT_BUSY:
      return "another program (Corvane or a second corvane-cli) has the camera open: close it "
             "and try again";
    case KIT_NO_PERMISSION:
      return "install the camera's driver (corvane.inf in the driver folder), see README";
    default:
      return {};
  }
}

}  // namespace corvane::cli
