// SPDX-License-Identifier: Apache-2.0
#pragma once
// The ways of running the byte step over many bytes at once. Each gives
// exactly the register the byte step gives, for every start register, length
// and alignment; crc.cpp picks the fastest this processor has.
#include <cstddef>
#include <cstdint>

namespace corvane::crc {

// One byte per table lookup, first to last: the definition.
std::uint32_t StepBytes(std::uint32_t reg, const std::uint8_t* data, std::size_t length);

// Eight bytes per round, still one table lookup per byte (eight tables derived
// from the byte step's), so the lookups of a round do not wait on each other.
std::uint32_t SliceBy8(std::uint32_t reg, const std::uint8_t* data, std::size_t length);

// Whether FoldCarryless can run here (x86-64 with carry-less multiply).
bool CarrylessAvailable();
// Folds 64-byte rounds with carry-less multiplication and finishes the last
// block with SliceBy8. `length` must be a multiple of 16 and at least 64;
// call only when CarrylessAvailable().
std::uint32_t FoldCarryless(std::uint32_t reg, const std::uint8_t* data, std::size_t length);

// The fastest of the above for this processor.
std::uint32_t Feed(std::uint32_t reg, const std::uint8_t* data, std::size_t length);

}  // namespace corvane::crc
