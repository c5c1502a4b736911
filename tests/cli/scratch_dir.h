// SPDX-License-Identifier: Apache-2.0
#pragma once
// A fresh directory per test for the files the command line reads and
// writes, with the images the tests feed it. Removed afterwards.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace corvane::cli::test {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string Path(const std::string& name) const { return (root_ / name).string(); }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  std::vector<std::uint8_t> Read(const std::string& name) const;
  bool Exists(const std::string& name) const { return std::filesystem::exists(root_ / name); }
  // The names in the directory, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path root_;
};

// The family's notice marker with its zero, between some payload bytes, and
// no checksum: what a firmware builder hands to seal.
std::vector<std::uint8_t> UnsealedImage(std::int32_t family, std::size_t leadingBytes = 300);
// The same with the family's checksum: an image the checks accept.
// `leadingBytes` before the marker make a large image.
std::vector<std::uint8_t> SealedImage(std::int32_t family, std::size_t leadingBytes = 300);

}  // namespace corvane::cli::test
