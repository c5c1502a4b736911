// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <optional>

#include "history/utc_time.h"
#include "history_rows.h"

namespace corvane::history::test {
namespace {

// Checks how dates, times and spans back from now are read into UTC milliseconds, and how
// milliseconds are written as text; what cannot be read gives no value.
TEST(UtcTime, TheFormsOfADateAndTime) {
  const struct {
    const char* text;
    std::optional<std::int64_t> ms;
  } cases[] = {
      {"2026-12-18", kMorningMs - 8 * 60 * kMinuteMs},
      {"2026-12-18T08:00", kMorningMs},
      {"2026-12-18 08:00:00", kMorningMs},
      {"2026-12-18T08:00:07Z", kMorningMs + 7000},
      {"2026-12-18T08:00:07.5Z", kMorningMs + 7500},
      {"2026-12-18T08:00:07.123456Z", kMorningMs + 7123},
      {"2026-02-29", std::nullopt},
      {"2026-12-18T24:00", std::nullopt},
      {"2026-12-18T08", std::nullopt},
      {"18.12.2026", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, ms] : cases) EXPECT_EQ(ParseUtc(text), ms) << text;
  // Digits beyond the millisecond are cut when read, .123456 to 123, and three are written.
  EXPECT_EQ(UtcText(kMorningMs + 7123), "2026-12-18T08:00:07.123Z");
}

TEST(UtcTime, MomentsBackFromNow) {
  // 09:30, passed in so that the results do not depend on the clock.
  const std::int64_t now = kMorningMs + 90 * kMinuteMs;
  // Midnight UTC of the same day, 08:00 less eight hours, and not 24 hours back.
  EXPECT_EQ(ParseMoment("today", now), kMorningMs - 8 * 60 * kMinuteMs);
  EXPECT_EQ(ParseMoment("7d", now), now - 7 * kDayMs);
  EXPECT_EQ(ParseMoment("12h", now), now - 12 * 60 * kMinuteMs);
  EXPECT_EQ(ParseMoment("30m", now), now - 30 * kMinuteMs);
  EXPECT_EQ(ParseMoment("2026-12-18T08:00", now), kMorningMs);
  EXPECT_EQ(ParseMoment("7w", now), std::nullopt);
  EXPECT_EQ(ParseMoment("-7d", now), std::nullopt);
}

}  // namespace
}  // namespace corvane::history::test
