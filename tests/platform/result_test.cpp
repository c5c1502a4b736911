#include "platform/result.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(ResultTest, CodesHaveTheirValuesAndOnlySuccessIsNonNegative) {
  struct Code {
    const char* name;
    HRESULT value;
    std::uint32_t bits;
  };
  const Code failures[] = {
      {"E_FAIL", E_FAIL, 0x80004005u},
      {"E_INVALIDARG", E_INVALIDARG, 0x80070057u},
      {"E_OUTOFMEMORY", E_OUTOFMEMORY, 0x8007000Eu},
      {"E_ABORT", E_ABORT, 0x80004004u},
  };
  for (const Code& code : failures) {
    EXPECT_EQ(static_cast<std::uint32_t>(code.value), code.bits) << code.name;
    EXPECT_LT(code.value, 0) << code.name;
    EXPECT_TRUE(Failed(code.value)) << code.name;
    EXPECT_FALSE(Succeeded(code.value)) << code.name;
  }
  static_assert(sizeof(HRESULT) == 4);
  EXPECT_EQ(S_OK, 0);
  EXPECT_TRUE(Succeeded(S_OK));
  EXPECT_TRUE(Succeeded(1));
  EXPECT_FALSE(Failed(S_OK));
}

}  // namespace
}  // namespace corvane
