// SPDX-License-Identifier: Apache-2.0
#include "platform/process/host_name.h"

#include <unistd.h>

#include <climits>

namespace corvane {

std::string HostName() {
#ifdef HOST_NAME_MAX
  char name[HOST_NAME_MAX + 1] = {};
#else
  char name[256] = {};
#endif
  // A name cut to the buffer may lack its closing NUL: the last byte stays 0.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace corvane
