// SPDX-License-Identifier: Apache-2.0
// What the station's page costs the station: corvane-cli flash --station
// --serve on 16 virtual cameras arriving one after another on the real
// clock, once with no browser and once with 50 following /events; the
// station's own CPU time (all its threads) in each, and the difference as a
// share of one core over the run. A figure, not a test.
//
//   corvane_station_page_bench
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "image/image_builder.h"
#include "image/markers.h"

namespace {

// Runs the same simulated station twice, without and with followers of its event stream, and
// charges the difference in CPU time to serving them. Measure drives one run: Start launches the
// station with its output on pipes, ReadUntil finds the port in its stderr, Follow opens each
// connection, and AwaitVerdicts drains them until all cameras are verified. The station is then
// interrupted and reaped, which yields its CPU time.
constexpr int kCameras = 16;
constexpr int kFollowers = 50;
constexpr double kGoalPercent = 2.0;

void WriteImage(const std::string& path) {
  std::vector<std::uint8_t> payload(64 * 1024);
  // The pattern repeats every 256 bytes, as 7 is odd.
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>(i * 7);
  const auto image = corvane::BuildImage(2, payload);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(image->data()),
             static_cast<std::streamsize>(image->size()));
}

std::string Cameras() {
  std::string text = "--simulate=";
  for (int i = 1; i <= kCameras; ++i) {
    if (i > 1) text += ",";
    // Camera 1 becomes "1:2:prog=3000:arrive=200" and camera 16 arrives at 3200.
    text += std::to_string(i) + ":2:prog=3000:arrive=" + std::to_string(i * 200);
  }
  return text;
}

struct Station {
  pid_t pid = -1;
  int out = -1;  // its stdout
  int err = -1;  // its stderr
};

Station Start(const std::string& image) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) std::exit(71);
  // Port 0 lets the system choose a free port, which Measure reads back from the station's stderr.
  const std::vector<std::string> words = {CORVANE_CLI_PATH, Cameras(),     "flash", "--station",
                                          "--serve",        "127.0.0.1:0", image};
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(CORVANE_CLI_PATH, argv.data());
    _exit(127);
  }
  // While the parent held a write end, read could not report end of file after the station exits,
  // and the readers here would block instead of exiting with 70.
  close(out[1]);
  close(err[1]);
  return {child, out[0], err[0]};
}

// Reads `fd` until `pattern` matches what came; its first group.
std::string ReadUntil(int fd, std::string& seen, const std::regex& pattern) {
  std::smatch match;
  char buffer[4096];
  // All text so far is searched again after each read, because a match may be split between reads.
  // `match` points into `seen`, which is not changed once a search succeeds.
  while (!std::regex_search(seen, match, pattern)) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) std::exit(70);
    seen.append(buffer, static_cast<std::size_t>(got));
  }
  return match.size() > 1 ? match[1].str() : std::string();
}

int Follow(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::exit(70);
  const std::string request = "GET /events HTTP/1.1\r\n\r\n";
  if (write(fd, request.data(), request.size()) < 0) std::exit(70);
  return fd;
}

// Reads every follower's stream (as browsers do) until the station's
// stdout has a verdict for each camera.
void AwaitVerdicts(const Station& station, const std::vector<int>& followers) {
  // Entry 0 is the station's stdout and the followers come after it, so the draining loop starts
  // at 1.
  std::vector<pollfd> ready{{station.out, POLLIN, 0}};
  for (const int fd : followers) ready.push_back({fd, POLLIN, 0});
  std::string out;
  int verdicts = 0;
  char buffer[65536];
  while (verdicts < kCameras) {
    poll(ready.data(), ready.size(), -1);
    for (std::size_t i = 1; i < ready.size(); ++i) {
      // The bytes are dropped; reading them keeps the socket's buffer from filling up and holding
      // back the station's writes.
      if (ready[i].revents & POLLIN) (void)!read(ready[i].fd, buffer, sizeof buffer);
    }
    // POLLHUP counts too, so that a station that ended early leads to a read of 0 and an exit
    // rather than to endless polling.
    if (!(ready[0].revents & (POLLIN | POLLHUP))) continue;
    const ssize_t got = read(station.out, buffer, sizeof buffer);
    if (got <= 0) std::exit(70);
    out.append(buffer, static_cast<std::size_t>(got));
    // Counted afresh over the whole text, so a verdict line cut by a read counts once its rest
    // arrives, and none counts twice.
    verdicts = 0;
    for (std::size_t at = 0; (at = out.find("): verified\n", at)) != std::string::npos; ++at) {
      ++verdicts;
    }
  }
}

struct Run {
  double cpuSeconds = 0;
  double wallSeconds = 0;
};

Run Measure(const std::string& image, int followers) {
  const auto start = std::chrono::steady_clock::now();
  const Station station = Start(image);
  std::string err;
  const int port = std::stoi(ReadUntil(station.err, err, std::regex("127\\.0\\.0\\.1:(\\d+)/")));
  std::vector<int> fds;
  for (int i = 0; i < followers; ++i) fds.push_back(Follow(port));
  AwaitVerdicts(station, fds);
  // wait4 reports the usage only of a child that has ended, so the station must be stopped first.
  kill(station.pid, SIGINT);
  int status = 0;
  rusage use{};
  wait4(station.pid, &status, 0, &use);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  // The followers stay connected until the station is reaped, so their closing adds nothing to its
  // CPU time.
  for (const int fd : fds) close(fd);
  close(station.out);
  close(station.err);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return {seconds(use.ru_utime) + seconds(use.ru_stime), wall.count()};
}

}  // namespace

int main() {
  const std::string image =
      (std::filesystem::temp_directory_path() / "corvane_station_page_bench.bin").string();
  WriteImage(image);
  const Run none = Measure(image, 0);
  const Run followed = Measure(image, kFollowers);
  std::filesystem::remove(image);
  // With 0.10 s of CPU without followers and 0.16 s with them over 4 s, the share is 100 * 0.06 /
  // 4 = 1.5 %. Noise can make it negative, which also counts as met.
  const double share = 100.0 * (followed.cpuSeconds - none.cpuSeconds) / followed.wallSeconds;
  std::printf("%d cameras, no browser:    station CPU %.3f s over %.2f s\n", kCameras,
              none.cpuSeconds, none.wallSeconds);
  std::printf("%d cameras, %d browsers:   station CPU %.3f s over %.2f s\n", kCameras, kFollowers,
              followed.cpuSeconds, followed.wallSeconds);
  std::printf("the page's cost: %.2f %% of one core (goal: under %.0f %%): %s\n", share,
              kGoalPercent, share < kGoalPercent ? "met" : "NOT met");
  // A missed goal leaves the exit code at 0; failed pipes exit with 71, failed connections and
  // reads with 70.
  return 0;
}
