/*
 * Runs a program in a child process, collects its output and turns its end into a CliRun. The
 * child writes either to two pipes, which keep stdout and stderr apart, or to a pseudo-terminal,
 * which merges them. The parent drains the output before it waits for the child, because a child
 * blocked on a full pipe would never exit. A child that keeps its output open past the time limit
 * is killed and reported with exit code -1.
 */
#include "cli_process.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace corvane::cli::test {
namespace {

constexpr auto kRunLimit = std::chrono::seconds(60);

// Leaves through _exit when exec fails, so that the forked copy runs none of the parent's exit
// handlers and flushes none of its buffers.
[[noreturn]] void Exec(std::string program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.push_back(program.data());
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ::execvp(program.c_str(), argv.data());
  ::_exit(127);
}

// Reads every open descriptor until all reach their end or time runs out.
bool Drain(std::vector<int> descriptors, std::vector<std::string*> sinks) {
  const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
  std::size_t open = descriptors.size();
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    std::vector<pollfd> polls;
    // Closed entries stay in the list as -1, which poll ignores, so index i still pairs a
    // descriptor with its sink.
    for (int descriptor : descriptors) polls.push_back({descriptor, POLLIN, 0});
    if (::poll(polls.data(), polls.size(), static_cast<int>(left.count())) < 0 && errno != EINTR) {
      return false;
    }
    for (std::size_t i = 0; i < polls.size(); ++i) {
      if (descriptors[i] < 0 || polls[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(descriptors[i], buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {  // a pty reports its end as EIO
        ::close(descriptors[i]);
        descriptors[i] = -1;
        --open;
      }
    }
  }
  return true;
}

int Reap(pid_t child, bool ended) {
  if (!ended) ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  return (ended && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
}

}  // namespace

CliRun RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    ::close(out[0]);
    ::close(err[0]);
    Exec(program, arguments);
  }
  ::close(out[1]);
  ::close(err[1]);
  CliRun run;
  // The parent's write ends are closed by now; otherwise the pipes would never report their end.
  const bool ended = Drain({out[0], err[0]}, {&run.out, &run.err});
  run.exitCode = Reap(child, ended);
  return run;
}

CliRun RunCliOnTerminal(const std::vector<std::string>& arguments) {
  int terminal = -1;
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) return {};
  if (child == 0) Exec(CORVANE_CLI_PATH, arguments);
  CliRun run;
  const bool ended = Drain({terminal}, {&run.out});
  run.exitCode = Reap(child, ended);
  return run;
}

}  // namespace corvane::cli::test
