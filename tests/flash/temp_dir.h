// SPDX-License-Identifier: Apache-2.0
#pragma once
// A fresh directory under TMPDIR for one test, removed with its contents.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvane::testing {

class TempDir {
 public:
  TempDir() {
    std::random_device seed;
    std::mt19937 random(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      path_ = base / ("corvane-" + std::to_string(random()));
      // False when the name is taken: try another.
      if (std::filesystem::create_directory(path_)) return;
    }
    throw std::runtime_error("no fresh directory under " + base.string());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Paths are UTF-8 texts, as everywhere in the product.
  std::string path() const { return Utf8(path_); }
  std::string File(const std::string& name) const { return Utf8(path_ / FromUtf8(name)); }

  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const std::string file = File(name);
    std::ofstream out(FromUtf8(file), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return file;
  }

 private:
  static std::filesystem::path FromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
  }
  static std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  }

  std::filesystem::path path_;
};

}  // namespace corvane::testing
