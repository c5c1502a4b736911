// SPDX-License-Identifier: Apache-2.0
#include "platform/files/same_file.h"

#include <sys/stat.h>

namespace corvane {

bool SameExistingFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace corvane
