// SPDX-License-Identifier: Apache-2.0
#pragma once
// CRC-32 (reflected, polynomial 0xEDB88320) in two forms over the same byte
// step: a heap-held context consumed by a residue test or by taking its value,
// and a raw register that the caller holds and starts where it chooses.
#include <cstdint>

#include "image/crc_table.h"
#include "platform/result.h"

namespace corvane {

// What a register started at 0xFFFFFFFF holds after a byte string followed by
// its own CRC-32, least significant byte first.
inline constexpr std::uint32_t CRC_RESIDUE = 0xDEBB20E3u;

// One register in a block from CountedAlloc. Consumed by exactly one call of
// CrcCheckResidue or CrcFinish.
struct CrcContext {
  std::uint32_t reg;
};
static_assert(sizeof(CrcContext) == 4);

// Starts a context at 0xFFFFFFFF and feeds it `data` (none is fine). On
// failure to allocate, *context is null and kFail is returned.
ResultCode CrcCreate(CrcContext** context, const std::uint8_t* data, std::uint32_t length);
// Feeds bytes; missing data or a zero length do nothing.
void CrcUpdate(CrcContext* context, const std::uint8_t* data, std::uint32_t length);
// *passed = 1 when the register holds CRC_RESIDUE, else 0; releases the context.
ResultCode CrcCheckResidue(CrcContext* context, std::uint8_t* passed);
// *value = the CRC-32 of the bytes fed; releases the context.
ResultCode CrcFinish(CrcContext* context, std::uint32_t* value);
// Whether a buffer ends in its own CRC-32. kFail for missing arguments and
// when no context can be allocated.
ResultCode CrcCheckBuffer(const std::uint8_t* data, std::uint32_t length, std::uint8_t* passed);
// The byte step applied in place, with no allocation and no complement.
void CrcUpdateRaw(std::uint32_t* reg, const std::uint8_t* data, std::uint32_t length);

}  // namespace corvane
