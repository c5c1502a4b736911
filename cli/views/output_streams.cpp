// SPDX-License-Identifier: Apache-2.0
#include "cli/views/output_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/options/program_name.h"
#include "cli/words/exit_codes.h"
#include "platform/process/process_guards.h"

namespace corvane::cli {
namespace {

// Prepares the standard descriptors at the start and turns lost output into an exit code at the
// end. This flag links the two: once stdout has been reopened, writes to it can succeed, so
// nothing else tells that the output went nowhere. GuardStandardStreams therefore has to run
// before FinishOutput.
bool stdoutWasClosed = false;

// Empty when everything written so far arrived.
std::string StdoutProblem() {
  if (stdoutWasClosed) return "standard output is closed";
  if (std::fflush(stdout) != 0)
    return std::string("cannot write to standard output: ") + std::strerror(errno);
  // An earlier write that failed leaves the error flag set even when this last flush succeeds.
  if (std::ferror(stdout)) return "cannot write to standard output: the output is incomplete";
  return "";
}

}  // namespace

void GuardStandardStreams() {
  // stdin, stdout and stderr.
  ReopenIfClosed(0, false);
  stdoutWasClosed = ReopenIfClosed(1, true);
  ReopenIfClosed(2, true);
}

int FinishOutput(int code) {
  const std::string problem = StdoutProblem();
  if (!problem.empty()) {
    PrintError(problem);
    if (code == kExitOk) code = kExitOutputLost;
  }
  // Checked after the message above, so that losing that message counts too.
  if ((std::fflush(stderr) != 0 || std::ferror(stderr)) && code == kExitOk) code = kExitOutputLost;
  return code;
}

}  // namespace corvane::cli
