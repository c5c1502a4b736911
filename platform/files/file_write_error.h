// SPDX-License-Identifier: Apache-2.0
#pragma once
// A file the system would not let be written: what() names the file and the
// system's reason, for each front end to report in its own way.
#include <stdexcept>

namespace corvane {

class FileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace corvane
