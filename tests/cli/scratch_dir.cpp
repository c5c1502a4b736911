// SPDX-License-Identifier: Apache-2.0
#include "scratch_dir.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "image/image_builder.h"
#include "image/markers.h"

namespace corvane::cli::test {

// Gives each test a randomly named directory under the system's temporary directory and builds the
// firmware images the tests put there. Write and Read move whole files by name, and the destructor
// deletes the directory with its contents. SealedImage extends what UnsealedImage builds; both
// depend only on their arguments, so equal calls give equal bytes.
ScratchDir::ScratchDir() {
  std::random_device seed;
  std::mt19937 random(seed());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = base / ("corvane-cli-" + std::to_string(random()));
    // False when the name is taken: try another.
    if (std::filesystem::create_directory(candidate)) {
      root_ = candidate;
      return;
    }
  }
}

ScratchDir::~ScratchDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
}

std::string ScratchDir::Write(const std::string& name,
                              const std::vector<std::uint8_t>& bytes) const {
  // Opening truncates, so an older, longer file of that name leaves no tail behind.
  std::ofstream file(root_ / name, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return Path(name);
}

std::vector<std::uint8_t> ScratchDir::Read(const std::string& name) const {
  std::ifstream file(root_ / name, std::ios::binary);
  // A file that cannot be opened yields an empty vector, the same as an empty file.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> ScratchDir::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(root_)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::uint8_t> UnsealedImage(std::int32_t family, std::size_t leadingBytes) {
  std::vector<std::uint8_t> image;
  // The pattern wraps at 256: for family 2, byte 100 is 702 mod 256 = 190.
  for (std::size_t i = 0; i < leadingBytes; ++i)
    image.push_back(static_cast<std::uint8_t>(i * 7 + family));
  // The marker is used as returned, so the family must be one that has a marker.
  const NoticeMarker* marker = FindNoticeMarker(family);
  for (std::size_t i = 0; i < marker->MatchedLength(); ++i) image.push_back(marker->ByteAt(i));
  for (int i = 0; i < 200; ++i) image.push_back(static_cast<std::uint8_t>(0xA0 ^ i));
  return image;
}

std::vector<std::uint8_t> SealedImage(std::int32_t family, std::size_t leadingBytes) {
  std::vector<std::uint8_t> image = UnsealedImage(family, leadingBytes);
  AppendChecksum(image, family);
  return image;
}

}  // namespace corvane::cli::test
