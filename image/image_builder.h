// SPDX-License-Identifier: Apache-2.0
#pragma once
// Makes images that pass the checks: for the simulated camera, the tests and
// the command line's sealing of a file.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/result.h"

namespace corvane {

// Appends the 4 checksum bytes of `family`'s rule, least significant byte
// first: the raw register from 0 for families 0 and 1, the CRC-32 for family 2.
// kInvalidArg, with `bytes` unchanged, for another family or when the result
// would be too long for the checks' 32-bit lengths.
ResultCode AppendChecksum(std::vector<std::uint8_t>& bytes, std::int32_t family);

// The family's notice marker with its terminating zero, then `payload`, then
// the checksum. Nothing for a family without a marker or a payload too long.
std::optional<std::vector<std::uint8_t>> BuildImage(std::int32_t family,
                                                    std::span<const std::uint8_t> payload);

}  // namespace corvane
