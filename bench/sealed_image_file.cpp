// SPDX-License-Identifier: Apache-2.0
#include "bench/sealed_image_file.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "image/image_builder.h"
#include "image/markers.h"

namespace corvane::bench {
namespace {

// Fills a payload with pseudo-random bytes, has it built into an image and writes that to a file,
// all in a forked child the parent waits for. `size` must exceed 4 plus the marker's length, or
// the unsigned subtraction wraps.
void Write(const std::string& path, std::int32_t family, std::uint32_t size) {
  std::vector<std::uint8_t> payload(size - 4 - FindNoticeMarker(family)->MatchedLength());
  // The fixed seed gives the same bytes on every run.
  std::uint32_t state = 12345;
  for (auto& byte : payload)
    byte = static_cast<std::uint8_t>((state = state * 1103515245 + 12345) >> 24);
  const auto image = BuildImage(family, payload);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(image->data()),
             static_cast<std::streamsize>(image->size()));
}

}  // namespace

void WriteSealedImageFile(const std::string& path, std::int32_t family, std::uint32_t size) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    Write(path, family, size);
    // Skips destructors, but Write's temporary stream has already closed its file.
    _exit(0);
  }
  waitpid(child, nullptr, 0);
}

}  // namespace corvane::bench
