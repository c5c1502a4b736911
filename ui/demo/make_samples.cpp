// SPDX-License-Identifier: Apache-2.0
// Writes the demo's sample images into a folder: a good image of each family,
// one whose checksum is wrong and one without a notice marker. Each is
// checked as the flash run will check it before it is written.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "image/check_image_integrity.h"
#include "image/identify_image.h"
#include "image/image_builder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Payload(std::size_t size, std::uint32_t seed) {
  Bytes bytes(size);
  for (std::uint8_t& byte : bytes) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(seed >> 24);
  }
  return bytes;
}

// True when the checks give the expected verdict: no marker, or the
// family's marker with the checksum holding or not.
bool Judged(const Bytes& image, bool marked, std::int32_t family, bool intact) {
  const auto length = static_cast<std::uint32_t>(image.size());
  std::int32_t found = -1;
  if (corvane::Failed(corvane::IdentifyImage(image.data(), length, &found))) return !marked;
  std::int32_t valid = 0;
  return marked && found == family &&
         corvane::Succeeded(corvane::CheckImageIntegrity(image.data(), length, family, &valid)) &&
         (valid == 1) == intact;
}

bool Write(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  constexpr std::size_t kPayloadSize = 64 * 1024;

  struct Sample {
    std::string name;
    Bytes bytes;
    bool marked;
    std::int32_t family;
    bool intact;
  };
  std::vector<Sample> samples;
  for (std::int32_t family : {0, 1, 2}) {
    samples.push_back({"good-family" + std::to_string(family) + ".bin",
                       *corvane::BuildImage(family, Payload(kPayloadSize, 11u + family)), true,
                       family, true});
  }
  Bytes broken = samples[0].bytes;
  broken[broken.size() / 2] ^= 0x40;
  samples.push_back({"wrong-checksum.bin", broken, true, 0, false});
  samples.push_back({"no-marker.bin", Payload(kPayloadSize, 99u), false, 0, false});

  for (const Sample& sample : samples) {
    if (!Judged(sample.bytes, sample.marked, sample.family, sample.intact)) {
      std::fprintf(stderr, "%s: not the sample it should be\n", sample.name.c_str());
      return 1;
    }
    if (!Write(folder + "/" + sample.name, sample.bytes)) {
      std::fprintf(stderr, "%s: cannot be written\n", sample.name.c_str());
      return 1;
    }
  }
  return 0;
}
