// SPDX-License-Identifier: Apache-2.0
// The progress bar's line on terminals of several widths: what it gives up
// first when the line would not fit.
#include <gtest/gtest.h>

#include <string>

#include "cli/views/progress_display.h"

namespace corvane::cli {
namespace {

struct BarCase {
  const char* name;
  int percent;
  int columns;
  std::string expected;
};

const std::string kDetails = "  1.2 MiB/s  0:03 left";

TEST(BarLine, FitsTheTerminalGivingUpTheDetailsFirst) {
  const BarCase cases[] = {
      {"room for everything", 50, 80,
       "[" + std::string(20, '#') + std::string(20, '-') + "]  50%" + kDetails},
      {"no room for the rate and time left", 50, 64,
       "[" + std::string(20, '#') + std::string(20, '-') + "]  50%"},
      {"a shorter bar", 50, 40, "[" + std::string(16, '#') + std::string(16, '-') + "]  50%"},
      {"the number alone", 7, 8, "7%"},
  };
  for (const BarCase& c : cases) {
    const std::string line = BarLine(c.percent, kDetails, c.columns);
    EXPECT_EQ(line, c.expected) << c.name;
    EXPECT_LT(static_cast<int>(line.size()), c.columns) << c.name;
  }
}

}  // namespace
}  // namespace corvane::cli
