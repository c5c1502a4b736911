// SPDX-License-Identifier: Apache-2.0
#pragma once
// The image a run wrote, compared or read, as its record names it.
#include <cstdint>
#include <string>
#include <vector>

namespace corvane::fleet {

struct ImageFacts {
  std::uint64_t length = 0;
  std::string sha256;    // empty when the bytes are not known
  std::string fileName;  // as given; empty when the bytes came from no file
};

ImageFacts FactsOf(const std::vector<std::uint8_t>& bytes);
// Of the file as it is now; no length or SHA-256 when it cannot be read.
ImageFacts FileFacts(const std::string& path);

}  // namespace corvane::fleet
