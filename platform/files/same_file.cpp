// SPDX-License-Identifier: Apache-2.0
#include "platform/files/same_file.h"

#include <filesystem>
#include <system_error>

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The path is UTF-8 on every platform.
fs::path PathOf(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// The folder with its links and `..` resolved, then the name: two ways to
// one folder give one answer.
fs::path WhereCreated(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  if (error) return path.lexically_normal();
  const fs::path resolved = fs::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : resolved;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  const fs::path first = PathOf(a), second = PathOf(b);
  if (Exists(first) && Exists(second)) return SameExistingFile(a, b);
  return WhereCreated(first) == WhereCreated(second);
}

}  // namespace corvane
