// SPDX-License-Identifier: Apache-2.0
#include "wire/device_number_text.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Checks that a 32-bit number is written as the signed decimal of its bits and parsed back to the
// same bits: 0xFFFFFF85 is 2^32 - 123, hence "-123".
TEST(DeviceNumberText, WritesSignedDecimalAndReadsBackTheReportedNumber) {
  const struct {
    std::uint32_t number;
    const char* text;
  } cases[] = {{0, "0"},
               {7, "7"},
               {1000, "1000"},
               {0x7FFFFFFF, "2147483647"},
               {0x80000000, "-2147483648"},
               {0xFFFFFFFF, "-1"},
               {0xFFFFFF85, "-123"}};
  for (const auto& c : cases) {
    EXPECT_EQ(DeviceNumberText(c.number), c.text);
    EXPECT_EQ(ParseDeviceNumberText(c.text), c.number) << c.text;
  }
}

// The parser takes more than the writer gives: "2147483648" and "-2147483648" both read as
// 0x80000000.
TEST(DeviceNumberText, ReadsUnsignedTextsUpToThe32BitLimit) {
  EXPECT_EQ(ParseDeviceNumberText("4294967295"), 0xFFFFFFFFu);
  EXPECT_EQ(ParseDeviceNumberText("2147483648"), 0x80000000u);
  EXPECT_EQ(ParseDeviceNumberText("007"), 7u);
}

TEST(DeviceNumberText, RefusesAnythingElse) {
  for (const char* text : {"", "-", "4294967296", "-2147483649", "99999999999999999999", " 7", "7 ",
                           "+7", "7a", "0x10", "--1", "1-"}) {
    // 4294967296 and -2147483649 lie one past either limit; the twenty nines would overflow 64
    // bits as well.
    EXPECT_EQ(ParseDeviceNumberText(text), std::nullopt) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace corvane
