#include "cli/output_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/exit_codes.h"
#include "cli/program_name.h"

namespace corvane::cli {
namespace {

// Makes lost output show in the exit code. GuardStandardStreams records here at the start whether
// stdout was closed, because once it is reopened writes succeed and the loss could no longer be
// seen. FinishOutput checks this at the end.
bool stdoutWasClosed = false;

// True when the descriptor was closed and now points at /dev/null.
bool ReopenIfClosed(int descriptor, int flags) {
  if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) return false;
  const int opened = ::open("/dev/null", flags);
  if (opened >= 0 && opened != descriptor) {
    ::dup2(opened, descriptor);
    ::close(opened);
  }
  return true;
}

// Empty when everything written so far arrived.
std::string StdoutProblem() {
  if (stdoutWasClosed) return "standard output is closed";
  if (std::fflush(stdout) != 0)
    return std::string("cannot write to standard output: ") + std::strerror(errno);
  // An earlier write failed although this flush succeeded, so errno no longer tells the cause.
  if (std::ferror(stdout)) return "cannot write to standard output: the output is incomplete";
  return "";
}

}  // namespace

void GuardStandardStreams() {
  ReopenIfClosed(STDIN_FILENO, O_RDONLY);
  stdoutWasClosed = ReopenIfClosed(STDOUT_FILENO, O_WRONLY);
  ReopenIfClosed(STDERR_FILENO, O_WRONLY);
}

int FinishOutput(int code) {
  const std::string problem = StdoutProblem();
  if (!problem.empty()) {
    PrintError(problem);
    if (code == kExitOk) code = kExitOutputLost;
  }
  // A broken stderr cannot carry a message, so only the code reports it.
  if ((std::fflush(stderr) != 0 || std::ferror(stderr)) && code == kExitOk) code = kExitOutputLost;
  return code;
}

}  // namespace corvane::cli
