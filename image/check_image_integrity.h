// SPDX-License-Identifier: Apache-2.0
#pragma once
// Whether an image is intact under its family's checksum rule. The image is
// only read.
#include <cstdint>

#include "platform/result.h"

namespace corvane {

// *valid is cleared first, then set to 1 when intact. Families 0 and 1: a raw
// register from 0 must end at 0; family 2: the image must end in its own
// CRC-32. kFail for a missing or empty image or no memory for the family-2
// test; kInvalidArg for another family or a null `valid`.
ResultCode CheckImageIntegrity(const std::uint8_t* image, std::uint32_t length, std::int32_t family,
                               std::int32_t* valid);

}  // namespace corvane
