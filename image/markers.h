// SPDX-License-Identifier: Apache-2.0
#pragma once
// The notice markers that tell an image's camera family. Each counts only when
// followed by a zero byte; the table order is the order they are tested in.
#include <array>
#include <cstdint>
#include <string_view>

namespace corvane {

struct NoticeMarker {
  std::string_view text;  // without the terminating zero
  std::int32_t family;

  // The text and its terminating zero.
  constexpr std::size_t MatchedLength() const { return text.size() + 1; }
  constexpr std::uint8_t ByteAt(std::size_t position) const {
    return position < text.size() ? static_cast<std::uint8_t>(text[position]) : 0;
  }
};

inline constexpr std::array<NoticeMarker, 3> NOTICE_MARKERS{{
    {"Published by Velmo AG, R-26503 Hollmarsk, Post box 3517", 1},
    {"Published by Velmo AG, Post box 3517, R-26503 Hollmarsk", 0},
    {"Published 2010 by Velmo AG, Post box 3517, R-26503 Hollmarsk, mQMA (ARM)", 2},
}};

// The marker of a family, or null when the family has none.
constexpr const NoticeMarker* FindNoticeMarker(std::int32_t family) {
  for (const NoticeMarker& marker : NOTICE_MARKERS) {
    if (marker.family == family) return &marker;
  }
  return nullptr;
}

}  // namespace corvane
