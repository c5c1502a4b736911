// SPDX-License-Identifier: Apache-2.0
#include "image/check_image_integrity.h"
#include "image/crc.h"

namespace corvane {

// Picks the checksum rule by family: a raw register over the whole image, or the context-based
// buffer check. The return code tells whether the test could run, and *valid what it found.
ResultCode CheckImageIntegrity(const std::uint8_t* image, std::uint32_t length, std::int32_t family,
                               std::int32_t* valid) {
  if (valid != nullptr) *valid = 0;
  // Tested before `valid`, so when both pointers are null the result is kFail.
  if (image == nullptr || length == 0) return kFail;
  if (valid == nullptr) return kInvalidArg;

  switch (family) {
    case 0:
    case 1: {
      std::uint32_t reg = 0;
      CrcUpdateRaw(&reg, image, length);
      *valid = reg == 0 ? 1 : 0;
      return kOk;
    }
    case 2: {
      std::uint8_t passed = 0;
      if (Failed(CrcCheckBuffer(image, length, &passed))) return kFail;
      *valid = passed;
      return kOk;
    }
    default:
      return kInvalidArg;
  }
}

}  // namespace corvane
