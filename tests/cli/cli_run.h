// SPDX-License-Identifier: Apache-2.0
#pragma once
// Runs corvane-cli (or another program) as a child process with its stdout
// and stderr on pipes and stdin on the null device, and collects what it
// says. One implementation per platform; cli_process.h adds the POSIX-only
// surroundings (signals, terminals, resource limits).
#include <string>
#include <vector>

namespace corvane::cli::test {

struct CliRun {
  int exitCode = -1;  // -1: killed by a signal or did not end
  int signal = 0;     // the signal that ended it, if one did (POSIX)
  std::string out;
  std::string err;
};

// A run that takes longer than a minute is killed and reported as exit code
// -1, so a hang fails the test.
CliRun RunProgram(const std::string& program, const std::vector<std::string>& arguments);
inline CliRun RunCli(const std::vector<std::string>& arguments) {
  return RunProgram(CORVANE_CLI_PATH, arguments);
}

}  // namespace corvane::cli::test
