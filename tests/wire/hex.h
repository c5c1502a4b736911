// SPDX-License-Identifier: Apache-2.0
#pragma once
// Bytes written out as hex in a test, e.g. "4F 02 00".
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace corvane::test {

inline std::vector<std::uint8_t> Hex(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::uint8_t> bytes;
  for (unsigned byte = 0; in >> std::hex >> byte;) bytes.push_back(static_cast<std::uint8_t>(byte));
  return bytes;
}

}  // namespace corvane::test
