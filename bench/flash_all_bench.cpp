// SPDX-License-Identifier: Apache-2.0
// flash --all against flashing one camera: corvane-cli itself, run on 1, 2, 8
// and 32 virtual cameras that each take 4 s to program, on the real clock.
// The cameras' commands take turns through the link's lock, so the gain can
// only come from the cameras programming at the same time.
//
//   corvane_flash_all_bench [runs per count]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "image/image_builder.h"
#include "image/markers.h"

namespace {

constexpr std::int32_t kFamily = 2;
constexpr std::uint32_t kImageSize = 256 * 1024;
constexpr const char* kProgrammingMs = "4000";
constexpr double kGoalFor8 = 1.3;  // at most this many times one camera's wall time

void WriteImage(const std::string& path) {
  std::vector<std::uint8_t> payload(kImageSize - 4 -
                                    corvane::FindNoticeMarker(kFamily)->MatchedLength());
  std::uint32_t state = 12345;
  for (auto& byte : payload)
    byte = static_cast<std::uint8_t>((state = state * 1103515245 + 12345) >> 24);
  const auto image = corvane::BuildImage(kFamily, payload);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(image->data()),
             static_cast<std::streamsize>(image->size()));
}

std::string Cameras(int count) {
  std::string text = "--simulate=";
  for (int i = 1; i <= count; ++i) {
    if (i > 1) text += ",";
    text += std::to_string(i) + ":2:prog=" + kProgrammingMs;
  }
  return text;
}

// Wall seconds of one corvane-cli run, its output thrown away; a negative
// number when the run did not verify every camera.
double TimeRun(const std::vector<std::string>& arguments) {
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
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took.count() : -1;
}

double Best(const std::vector<std::string>& arguments, int runs) {
  double best = -1;
  for (int i = 0; i < runs; ++i) {
    const double took = TimeRun(arguments);
    if (took < 0) return -1;
    if (best < 0 || took < best) best = took;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  const std::string image =
      (std::filesystem::temp_directory_path() / "corvane_flash_all_bench.bin").string();
  WriteImage(image);

  const double one = Best({Cameras(1), "flash", image}, runs);
  std::printf("one camera, flash:        %6.2f s\n", one);
  bool met = one > 0;
  for (const int count : {2, 8, 32}) {
    const double all = Best({Cameras(count), "flash", "--all", image}, runs);
    const double ratio = all / one;
    std::printf("%2d cameras, flash --all:  %6.2f s  = %5.2f x one camera (in turn: %d x)\n", count,
                all, ratio, count);
    met = met && all > 0;
    if (count == 8 && ratio > kGoalFor8) met = false;
  }
  std::filesystem::remove(image);
  std::printf("goal, 8 cameras at most %.1f x one camera: %s\n", kGoalFor8,
              met ? "met" : "NOT met");
  return met ? 0 : 1;
}
