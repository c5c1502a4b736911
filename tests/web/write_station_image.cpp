// SPDX-License-Identifier: Apache-2.0
// Writes a sealed image of family 2 to the path given, large enough that a
// camera's progress is seen moving: the browser test's image.
#include <cstdio>
#include <fstream>
#include <vector>

#include "image/image_builder.h"
#include "image/markers.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_station_image PATH\n");
    return 64;
  }
  constexpr std::int32_t kFamily = 2;
  std::vector<std::uint8_t> image;
  for (std::size_t i = 0; i < 64 * 1024; ++i) image.push_back(static_cast<std::uint8_t>(i * 7));
  const corvane::NoticeMarker* marker = corvane::FindNoticeMarker(kFamily);
  for (std::size_t i = 0; i < marker->MatchedLength(); ++i) image.push_back(marker->ByteAt(i));
  if (!corvane::Succeeded(corvane::AppendChecksum(image, kFamily))) return 70;
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(image.data()),
            static_cast<std::streamsize>(image.size()));
  return out ? 0 : 73;
}
