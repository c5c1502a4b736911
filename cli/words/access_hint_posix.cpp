// SPDX-License-Identifier: Apache-2.0
#include "cli/words/access_hint.h"

namespace corvane::cli {

// Gives advice for a missing permission only; any other status yields an empty string.
std::string AccessHint(DWORD status) {
  if (status == KIT_NO_PERMISSION) {
    return "the udev rule of the installation grants access, see README";
  }
  return {};
}

}  // namespace corvane::cli
