// SPDX-License-Identifier: Apache-2.0
#include "history/utc_time.h"

#include <chrono>
#include <cstdio>
#include <regex>

namespace corvane::history {
namespace {

using namespace std::chrono;

constexpr std::int64_t kMsPerDay = 86'400'000;

// The digits of a fraction of a second as milliseconds: ".5" is 500.
std::int64_t FractionMs(const std::string& digits) {
  std::string three = (digits + "000").substr(0, 3);
  return std::stoll(three);
}

}  // namespace

std::string UtcText(std::int64_t ms) {
  const sys_time<milliseconds> time{milliseconds(ms)};
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{time - day};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()),
                unsigned(date.month()), unsigned(date.day()), int(clock.hours().count()),
                int(clock.minutes().count()), int(clock.seconds().count()),
                int(clock.subseconds().count()));
  return text;
}

std::int64_t UtcNowMs() {
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<std::int64_t> ParseUtc(const std::string& text) {
  static const std::regex form(
      R"((\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,9}))?)?)?Z?)");
  std::smatch part;
  if (!std::regex_match(text, part, form)) return std::nullopt;
  const year_month_day date{year(std::stoi(part[1])), month(unsigned(std::stoi(part[2]))),
                            day(unsigned(std::stoi(part[3])))};
  const int hours = part[4].matched ? std::stoi(part[4]) : 0;
  const int minutes = part[5].matched ? std::stoi(part[5]) : 0;
  const int seconds = part[6].matched ? std::stoi(part[6]) : 0;
  if (!date.ok() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  const std::int64_t dayMs = sys_days(date).time_since_epoch().count() * kMsPerDay;
  return dayMs + ((hours * 60 + minutes) * 60 + seconds) * 1000 +
         (part[7].matched ? FractionMs(part[7]) : 0);
}

std::optional<std::int64_t> ParseMoment(const std::string& text, std::int64_t nowMs) {
  if (text == "today") return nowMs - (nowMs % kMsPerDay + kMsPerDay) % kMsPerDay;
  static const std::regex back(R"((\d{1,6})([dhm]))");
  std::smatch part;
  if (!std::regex_match(text, part, back)) return ParseUtc(text);
  const std::int64_t unitMs = part[2] == "d" ? kMsPerDay : part[2] == "h" ? 3'600'000 : 60'000;
  return nowMs - std::stoll(part[1]) * unitMs;
}

}  // namespace corvane::history
