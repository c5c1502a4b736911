// SPDX-License-Identifier: Apache-2.0
#include "bench/cli_run.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace corvane::bench {
namespace {

// Times a program run in a child process and takes its peak resident memory from the usage figures
// wait4 returns. MedianRun calls RunCli repeatedly, one run after another, and passes the
// collected figures to Median. Median sorts its own copy and takes the element at size / 2, the
// upper middle one for an even count: of 4 values, the third smallest. It needs at least one
// value.
template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

CliRun RunCli(const std::vector<std::string>& arguments) {
  std::fflush(stdout);  // else the child's freopen writes our buffer once more
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(CORVANE_CLI_PATH));
    for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(CORVANE_CLI_PATH, argv.data());
    // Reached only when execv fails; 127 then makes `succeeded` false.
    _exit(127);
  }
  int status = 0;
  rusage use{};
  // Gives this child's usage alone, whereas RUSAGE_CHILDREN would mix in earlier children.
  wait4(child, &status, 0, &use);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  // ru_maxrss counts KiB on Linux.
  return CliRun{WIFEXITED(status) && WEXITSTATUS(status) == 0, took.count(),
                static_cast<std::uint64_t>(use.ru_maxrss) * 1024};
}

CliRun MedianRun(const std::vector<std::string>& arguments, int runs) {
  std::vector<double> seconds;
  std::vector<std::uint64_t> peaks;
  for (int i = 0; i < runs; ++i) {
    const CliRun run = RunCli(arguments);
    if (!run.succeeded) return run;
    seconds.push_back(run.wallSeconds);
    peaks.push_back(run.peakResidentBytes);
  }
  // Time and peak may come from different runs.
  return CliRun{true, Median(seconds), Median(peaks)};
}

}  // namespace corvane::bench
