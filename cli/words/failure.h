// SPDX-License-Identifier: Apache-2.0
#pragma once
// A failure that ends the command: one message for stderr, optionally a hint
// (what to do next), and the exit code of its kind. Thrown where the failure
// is found, reported once by main.
#include <stdexcept>
#include <string>

#include "cli/words/exit_codes.h"

namespace corvane::cli {

class Failure : public std::runtime_error {
 public:
  Failure(ExitCode code, const std::string& message, std::string hint = "")
      : std::runtime_error(message), code_(code), hint_(std::move(hint)) {}
  ExitCode code() const { return code_; }
  const std::string& hint() const { return hint_; }

 private:
  ExitCode code_;
  std::string hint_;
};

}  // namespace corvane::cli
