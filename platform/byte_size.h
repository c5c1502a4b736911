// SPDX-License-Identifier: Apache-2.0
#pragma once
// Sizes as the command line takes them: bytes, or KiB, MiB or GiB with a K,
// M or G suffix ("64M"). One grammar for every size option and setting.
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvane {

// Nothing for a text that is no size (or beyond 64 bits).
std::optional<std::uint64_t> ParseByteSize(std::string_view text);

inline constexpr const char* kByteSizeWords = "bytes, or with a K, M or G suffix (KiB, MiB, GiB)";

}  // namespace corvane
