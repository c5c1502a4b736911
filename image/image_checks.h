#pragma once
// Which camera family an image is built for, and whether it is intact under
// that family's checksum rule. The image is only read.
#include <cstdint>

#include "platform/result.h"

namespace corvane {

// S_OK and *family set when a notice marker is found; E_FAIL for a missing or
// empty image or no marker; E_INVALIDARG when `family` is null.
HRESULT IdentifyImage(const std::uint8_t* image, std::uint32_t length, std::int32_t* family);

// *valid is cleared first, then set to 1 when intact. Families 0 and 1: a raw
// register from 0 must end at 0; family 2: the image must end in its own
// CRC-32. E_FAIL for a missing or empty image or no memory for the family-2
// test; E_INVALIDARG for another family or a null `valid`.
HRESULT CheckImageIntegrity(const std::uint8_t* image, std::uint32_t length, std::int32_t family,
                            std::int32_t* valid);

}  // namespace corvane
