// SPDX-License-Identifier: Apache-2.0
#include "platform/result.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(ResultTest, CodesHaveTheirValuesAndOnlySuccessIsNonNegative) {
  struct Code {
    const char* name;
    ResultCode value;
    std::uint32_t bits;
  };
  const Code failures[] = {
      {"kFail", kFail, 0x80004005u},
      {"kInvalidArg", kInvalidArg, 0x80070057u},
      {"kOutOfMemory", kOutOfMemory, 0x8007000Eu},
      {"kAbort", kAbort, 0x80004004u},
  };
  for (const Code& code : failures) {
    // ResultCode is signed, so the cast compares bit patterns: 0x80004005 has its top bit set and
    // is negative as a 32-bit value.
    EXPECT_EQ(static_cast<std::uint32_t>(code.value), code.bits) << code.name;
    EXPECT_LT(code.value, 0) << code.name;
    EXPECT_TRUE(Failed(code.value)) << code.name;
    EXPECT_FALSE(Succeeded(code.value)) << code.name;
  }
  // Four bytes put the top bit of these codes in the sign position.
  static_assert(sizeof(ResultCode) == 4);
  EXPECT_EQ(kOk, 0);
  EXPECT_TRUE(Succeeded(kOk));
  // Success is not limited to kOk: a positive code counts too.
  EXPECT_TRUE(Succeeded(1));
  EXPECT_FALSE(Failed(kOk));
}

}  // namespace
}  // namespace corvane
