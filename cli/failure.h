// SPDX-License-Identifier: Apache-2.0
#pragma once
// A failure that ends the command: one message for stderr and the exit code
// of its kind. Thrown where the failure is found, reported once by main.
#include <stdexcept>
#include <string>

#include "cli/exit_codes.h"

namespace corvane::cli {

class Failure : public std::runtime_error {
 public:
  Failure(ExitCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
  ExitCode code() const { return code_; }

 private:
  ExitCode code_;
};

}  // namespace corvane::cli
