// SPDX-License-Identifier: Apache-2.0
#include "cli_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace corvane::cli::test {
namespace {

// Limits a whole wait or drain, not a single read: callers fix one deadline and pass on what is
// left of it.
constexpr auto kRunLimit = std::chrono::seconds(60);

[[noreturn]] void Exec(std::string program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(program.data());
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ::execvp(program.c_str(), argv.data());
  ::_exit(127);
}

// In the child, before exec.
void Arrange(const Surroundings& surroundings, int stdinPipe) {
  if (stdinPipe >= 0) {
    ::dup2(stdinPipe, STDIN_FILENO);
  } else if (const int null = ::open("/dev/null", O_RDONLY); null >= 0) {
    ::dup2(null, STDIN_FILENO);
  }
  if (surroundings.stdoutFile) {
    const int file = ::open(surroundings.stdoutFile->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Differs from the 127 of a failed exec, so a test can tell which of the two went wrong.
    if (file < 0) ::_exit(126);
    ::dup2(file, STDOUT_FILENO);
  }
  // Comes after the redirection, so a closed stdout wins when both are asked for.
  if (surroundings.closedStdout) ::close(STDOUT_FILENO);
  // Writing past this limit raises SIGXFSZ, whose default action, restored below, ends the
  // process.
  if (surroundings.fileSizeLimit) {
    const rlimit limit = {static_cast<rlim_t>(*surroundings.fileSizeLimit),
                          static_cast<rlim_t>(*surroundings.fileSizeLimit)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  for (const auto& [name, value] : surroundings.environment)
    ::setenv(name.c_str(), value.c_str(), 1);
  // The test runner may have left signals blocked or ignored.
  sigset_t none;
  // The signal mask and ignored signals survive exec, so they have to be cleared here for the
  // program to start with the usual behaviour.
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const int signal : {SIGINT, SIGTERM, SIGPIPE, SIGXFSZ}) std::signal(signal, SIG_DFL);
}

// Closing the descriptor at the end is what lets the child see the end of its input.
void Feed(int descriptor, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t moved = ::write(descriptor, text.data() + written, text.size() - written);
    if (moved <= 0 && errno != EINTR) break;
    if (moved > 0) written += static_cast<std::size_t>(moved);
  }
  ::close(descriptor);
}

}  // namespace

RunningCli::RunningCli(const std::string& program, const std::vector<std::string>& arguments,
                       const Surroundings& surroundings) {
  int out[2], err[2], in[2] = {-1, -1};
  // O_CLOEXEC closes the original pipe ends on exec, while the copies dup2 makes on the standard
  // descriptors stay open. A leftover write end in the child would keep its own stdin from ending.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
  if (surroundings.stdinText && ::pipe2(in, O_CLOEXEC) != 0) return;
  if (surroundings.fullStdoutPipe) {
    // The kernel may grant more than the 4096 bytes asked for and returns the real size. The
    // filler has to match that size to leave no room. Its dots are later read like any output and
    // stand in front of the child's own text.
    const int size = ::fcntl(out[1], F_SETPIPE_SZ, 4096);
    if (size > 0) {
      const std::string filler(static_cast<std::size_t>(size), '.');
      if (::write(out[1], filler.data(), filler.size()) != size) return;
    }
  }
  child_ = ::fork();
  if (child_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    // Runs after stdout is put on the pipe, because it may replace or close it again.
    Arrange(surroundings, in[0]);
    Exec(program, arguments);
  }
  ::close(out[1]);
  ::close(err[1]);
  out_ = out[0];
  err_ = err[0];
  if (in[0] >= 0) {
    ::close(in[0]);
    // Small inputs fit the pipe; the tests feed no more than that.
    Feed(in[1], *surroundings.stdinText);
  }
}

// Kills a child nobody finished and reaps it, so no zombie stays behind. finished_ prevents a
// signal to a process id that may have been given to another process since.
RunningCli::~RunningCli() {
  if (!finished_ && child_ > 0) {
    ::kill(child_, SIGKILL);
    Finish();
  }
}

// Waits for at most one poll and reads each ready descriptor once. True means only that reading
// may go on, even when nothing arrived; false means both streams are closed or poll failed.
bool RunningCli::ReadSome(int timeoutMs) {
  pollfd polls[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
  if (out_ < 0 && err_ < 0) return false;
  if (::poll(polls, 2, timeoutMs) < 0 && errno != EINTR) return false;
  std::string* sinks[2] = {&run_.out, &run_.err};
  int* descriptors[2] = {&out_, &err_};
  for (int i = 0; i < 2; ++i) {
    if (*descriptors[i] < 0 || polls[i].revents == 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(*descriptors[i], buffer, sizeof buffer);
    if (got > 0) {
      sinks[i]->append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {  // a pty reports its end as EIO
      ::close(*descriptors[i]);
      *descriptors[i] = -1;
    }
  }
  return true;
}

// stream refers to a member of run_, so it grows while ReadSome appends to it. The text is
// searched again once both streams are closed, because the last read may have completed it.
bool RunningCli::WaitFor(const std::string& stream, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
  while (stream.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
    if (out_ < 0 && err_ < 0 && stream.find(text) == std::string::npos) return false;
  }
  return true;
}

bool RunningCli::WaitForHandler(int signal) const {
  const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
  const std::string path = "/proc/" + std::to_string(child_) + "/status";
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream status(path);
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("SigCgt:", 0) != 0) continue;
      // SigCgt is a hexadecimal mask with signal n at bit n - 1. A mask of 4002 has bits 1 and 14
      // set, which means handlers for SIGINT (2) and SIGTERM (15).
      if ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void RunningCli::Signal(int signal) const {
  ::kill(child_, signal);
}

CliRun RunningCli::Finish() {
  const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
  bool ended = true;
  // Reads to the end before waitpid, since a child blocked on a full pipe would not exit.
  while (out_ >= 0 || err_ >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) {
      ended = false;
      break;
    }
  }
  if (!ended) ::kill(child_, SIGKILL);
  int status = 0;
  ::waitpid(child_, &status, 0);
  finished_ = true;
  for (int* descriptor : {&out_, &err_}) {
    if (*descriptor >= 0) ::close(*descriptor);
    *descriptor = -1;
  }
  // A child ended by SIGPIPE gives exit code -1 and signal 13. After a timeout the signal stays 0,
  // so the SIGKILL sent here is not mistaken for the child's own end.
  run_.exitCode = (ended && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
  run_.signal = (ended && WIFSIGNALED(status)) ? WTERMSIG(status) : 0;
  return run_;
}

CliRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                  const Surroundings& surroundings) {
  RunningCli running(program, arguments, surroundings);
  return running.Finish();
}

CliRun RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
  return RunProgram(program, arguments, Surroundings{});
}

CliRun RunCliOnTerminal(const std::vector<std::string>& arguments) {
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) return {};
  if (child == 0) Exec(CORVANE_CLI_PATH, arguments);
  // err_ stays -1 with this constructor, so run_.err remains empty and stderr text lands in
  // run_.out.
  RunningCli running(child, terminal);
  return running.Finish();
}

}  // namespace corvane::cli::test
