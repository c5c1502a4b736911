// SPDX-License-Identifier: Apache-2.0
#include "platform/process/program_name.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Only a dot after the last slash counts: "/opt/v1.2/tool" gives "tool", "a.b.exe" loses just
// ".exe", and ".hidden" starts with its last dot, so nothing remains.
TEST(ProgramName, IsTheFileNameWithoutThePartFromTheLastDot) {
  const struct {
    const char* path;
    const char* name;
  } cases[] = {{"/opt/apps/a.b.exe", "a.b"},
               {"/usr/bin/Corvane", "Corvane"},
               {"corvane-demo", "corvane-demo"},
               {"/opt/v1.2/tool", "tool"},
               {"/opt/.hidden", ""}};
  for (const auto& c : cases) EXPECT_EQ(ProgramNameFromPath(c.path), c.name) << c.path;
}

}  // namespace
}  // namespace corvane
