// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where two equally long buffers first differ: the read-back compare.
#include <cstdint>
#include <optional>

namespace corvane {

// The offset of the first byte at which `a` and `b` differ, or nothing when
// all `length` bytes are equal.
std::optional<std::uint32_t> FirstDifference(const std::uint8_t* a, const std::uint8_t* b,
                                             std::uint32_t length);

}  // namespace corvane
