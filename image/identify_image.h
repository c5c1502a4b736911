// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which camera family an image is built for. The image is only read.
#include <cstdint>

#include "platform/result.h"

namespace corvane {

// kOk and *family set when a notice marker is found; kFail for a missing or
// empty image or no marker; kInvalidArg when `family` is null.
ResultCode IdentifyImage(const std::uint8_t* image, std::uint32_t length, std::int32_t* family);

}  // namespace corvane
