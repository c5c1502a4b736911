// SPDX-License-Identifier: Apache-2.0
#include "platform/process/program_name.h"

#include "platform/files/path_separators.h"

namespace corvane {

// Cuts at the last separator before looking for a dot, so a dotted directory cannot shorten the
// name: "/opt/v1.2/tool" gives "tool".
std::string ProgramNameFromPath(std::string_view executablePath) {
  const std::size_t slash = executablePath.find_last_of(kPathSeparators);
  std::string_view name =
      slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  // A name without a dot stays whole.
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

}  // namespace corvane
