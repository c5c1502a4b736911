// SPDX-License-Identifier: Apache-2.0
#include "kit/port_path.h"

#include <algorithm>
#include <string>

namespace corvane::kit {
namespace {

// Validates port path text by cutting it at the first dash, then at each dot, and holding every
// piece to the same number rule.
constexpr std::size_t kMaxPorts = 7;  // USB's tiers below the root hub

// 1 to 255, written as the kernel writes it.
bool IsPortNumber(std::string_view text) {
  // At most three characters, all digits by the next check, so std::stoi can neither throw nor
  // overflow.
  if (text.empty() || text.size() > 3 || text[0] == '0') return false;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  return std::stoi(std::string(text)) <= 255;
}

}  // namespace

bool IsPortPath(std::string_view text) {
  const auto dash = text.find('-');
  if (dash == std::string_view::npos || !IsPortNumber(text.substr(0, dash))) return false;
  std::string_view ports = text.substr(dash + 1);
  for (std::size_t count = 1; count <= kMaxPorts; ++count) {
    const auto dot = ports.find('.');
    // Without a dot this takes the whole rest; an empty piece fails, so "1-" and "1-4." are
    // refused.
    if (!IsPortNumber(ports.substr(0, dot))) return false;
    if (dot == std::string_view::npos) return true;
    ports.remove_prefix(dot + 1);
  }
  // Reached when a dot follows the seventh port.
  return false;
}

}  // namespace corvane::kit
