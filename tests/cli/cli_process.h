#pragma once
// Runs corvane-cli (or a tool that reads its output) as a child process
// and collects what it says.
#include <string>
#include <vector>

namespace corvane::cli::test {

struct CliRun {
  int exitCode = -1;  // -1: killed or did not end
  std::string out;
  std::string err;
};

// Pipes for stdout and stderr; a run that takes longer than a minute is
// killed and reported as exit code -1, so a hang fails the test.
CliRun RunProgram(const std::string& program, const std::vector<std::string>& arguments);
inline CliRun RunCli(const std::vector<std::string>& arguments) {
  return RunProgram(CORVANE_CLI_PATH, arguments);
}
// The same with stdout (and stderr) on a pseudo-terminal; `out` holds both.
CliRun RunCliOnTerminal(const std::vector<std::string>& arguments);

}  // namespace corvane::cli::test
