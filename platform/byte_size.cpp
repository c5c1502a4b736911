// SPDX-License-Identifier: Apache-2.0
#include "platform/byte_size.h"

#include <charconv>
#include <limits>

namespace corvane {

std::optional<std::uint64_t> ParseByteSize(std::string_view text) {
  std::uint64_t unit = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 'K':
        unit = std::uint64_t{1} << 10;
        break;
      case 'M':
        unit = std::uint64_t{1} << 20;
        break;
      case 'G':
        unit = std::uint64_t{1} << 30;
        break;
    }
  }
  if (unit != 1) text.remove_suffix(1);
  std::uint64_t count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  if (count > std::numeric_limits<std::uint64_t>::max() / unit) return {};
  return count * unit;
}

}  // namespace corvane
