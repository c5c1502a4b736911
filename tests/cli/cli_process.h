// SPDX-License-Identifier: Apache-2.0
#pragma once
// Runs corvane-cli (or a tool that reads its output) as a child process in
// surroundings that only POSIX gives: files and closed descriptors as
// stdout, resource limits, signals, a pseudo-terminal. POSIX only.
#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli_run.h"

namespace corvane::cli::test {

// How the child's surroundings differ from plain pipes.
struct Surroundings {
  std::optional<std::string> stdoutFile;  // stdout opened on this file (e.g. /dev/full)
  bool closedStdout = false;              // stdout closed before the program starts
  std::optional<std::string> stdinText;   // fed through a pipe; otherwise stdin is /dev/null
  std::optional<long> fileSizeLimit;      // RLIMIT_FSIZE in bytes
  bool fullStdoutPipe = false;            // the first write to stdout blocks until the test reads
  std::vector<std::pair<std::string, std::string>> environment;  // added variables
};

// A child that is still running, for tests that act while it runs.
class RunningCli {
 public:
  RunningCli(const std::string& program, const std::vector<std::string>& arguments,
             const Surroundings& surroundings = {});
  // A child already started with its output on `out` (a pseudo-terminal).
  RunningCli(pid_t child, int out) : child_(child), out_(out) {}
  ~RunningCli();
  RunningCli(const RunningCli&) = delete;
  RunningCli& operator=(const RunningCli&) = delete;

  pid_t pid() const { return child_; }
  // stdout so far, and whether it is still open.
  const std::string& Stdout() const { return run_.out; }
  const std::string& Stderr() const { return run_.err; }
  bool Running() const { return out_ >= 0; }
  // Takes what the child wrote so far, without waiting.
  void ReadAvailable() { ReadSome(0); }
  // Reads until stdout holds `text`; false when the child ended first (or
  // after a minute, so that a hang fails the test).
  bool WaitForOutput(const std::string& text) { return WaitFor(run_.out, text); }
  bool WaitForError(const std::string& text) { return WaitFor(run_.err, text); }
  // Waits until the child catches `signal` (has installed its handler).
  bool WaitForHandler(int signal) const;
  void Signal(int signal) const;
  // Reads to the end and reaps the child.
  CliRun Finish();

 private:
  bool ReadSome(int timeoutMs);
  bool WaitFor(const std::string& stream, const std::string& text);

  pid_t child_ = -1;
  int out_ = -1;
  int err_ = -1;
  CliRun run_;
  bool finished_ = false;
};

// RunProgram and RunCli (cli_run.h) in the given surroundings.
CliRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const Surroundings& surroundings);
inline CliRun RunCli(const std::vector<std::string>& arguments, const Surroundings& surroundings) {
  return RunProgram(CORVANE_CLI_PATH, arguments, surroundings);
}
// The same with stdout (and stderr) on a pseudo-terminal; `out` holds both.
CliRun RunCliOnTerminal(const std::vector<std::string>& arguments);

}  // namespace corvane::cli::test
