// SPDX-License-Identifier: Apache-2.0
#pragma once
// UTC times as milliseconds since the epoch, and as ISO 8601 text.
#include <cstdint>
#include <optional>
#include <string>

namespace corvane::history {

// e.g. "2026-12-18T23:40:01.123Z"
std::string UtcText(std::int64_t ms);
std::int64_t UtcNowMs();

// "2026-12-18", "2026-12-18T23:40", "2026-12-18T23:40:01" or with a
// fraction of a second, a space for the T and a closing Z allowed: always
// UTC. Nothing when the text is none of these or no real date.
std::optional<std::int64_t> ParseUtc(const std::string& text);

// What --since and --until take: ParseUtc's forms, "today" (the start of
// the UTC day), or a time back from `nowMs`: "7d", "12h", "30m".
std::optional<std::int64_t> ParseMoment(const std::string& text, std::int64_t nowMs);

}  // namespace corvane::history
