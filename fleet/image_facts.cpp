// SPDX-License-Identifier: Apache-2.0
#include "fleet/image_facts.h"

#include <fstream>
#include <iterator>

#include "image/sha256.h"

namespace corvane::fleet {

ImageFacts FactsOf(const std::vector<std::uint8_t>& bytes) {
  return {bytes.size(), Sha256Hex(bytes.data(), bytes.size()), ""};
}

ImageFacts FileFacts(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  ImageFacts facts = file.bad() || !file.is_open() ? ImageFacts{} : FactsOf(bytes);
  facts.fileName = path;
  return facts;
}

}  // namespace corvane::fleet
