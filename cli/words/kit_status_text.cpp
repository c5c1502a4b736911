// SPDX-License-Identifier: Apache-2.0
#include "cli/words/kit_status_text.h"

#include <cstdio>

namespace corvane::cli {

// Names the kit's statuses in a word or two and keeps an unlisted one recognisable by its number.
std::string KitStatusText(DWORD status) {
  switch (status) {
    case KIT_SUCCESS:
      return "done";
    case KIT_STALLED:
      return "stalled";
    case KIT_TIMEOUT:
      return "timed out";
    case KIT_DEVICE_GONE:
      return "device gone";
    case KIT_INVALID_ARGUMENT:
      return "invalid argument";
    case KIT_NO_PERMISSION:
      return "no permission";
    case KIT_BUSY:
      return "busy";
    case KIT_NO_MEMORY:
      return "no memory";
    case KIT_FAILURE:
      return "failed";
  }
  // "status 0x" and eight hex digits make 17 characters, 18 bytes with the terminating null, so
  // the text fits uncut.
  char text[32];
  std::snprintf(text, sizeof text, "status 0x%08X", static_cast<unsigned>(status));
  return text;
}

}  // namespace corvane::cli
