// SPDX-License-Identifier: Apache-2.0
#include "cli/words/difference_text.h"

#include <cstdio>

namespace corvane::cli {

// Words the first mismatch, with the offset in decimal and hex: 4096 reads "4096 (0x1000)". Byte
// values are padded to two hex digits, so 5 shows as 0x05.
std::string DifferenceText(const FlashDifference& difference) {
  char text[128];
  std::snprintf(text, sizeof text,
                "first difference at offset %u (0x%x): expected 0x%02x, found 0x%02x",
                static_cast<unsigned>(difference.offset), static_cast<unsigned>(difference.offset),
                difference.expected, difference.found);
  return text;
}

}  // namespace corvane::cli
