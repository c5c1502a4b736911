#include "image/check_image_integrity.h"
#include "image/crc.h"

namespace corvane {

HRESULT CheckImageIntegrity(const std::uint8_t* image, std::uint32_t length, std::int32_t family,
                            std::int32_t* valid) {
  if (valid != nullptr) *valid = 0;
  if (image == nullptr || length == 0) return E_FAIL;
  if (valid == nullptr) return E_INVALIDARG;

  switch (family) {
    case 0:
    case 1: {
      std::uint32_t reg = 0;
      CrcUpdateRaw(&reg, image, length);
      *valid = reg == 0 ? 1 : 0;
      return S_OK;
    }
    case 2: {
      std::uint8_t passed = 0;
      if (Failed(CrcCheckBuffer(image, length, &passed))) return E_FAIL;
      *valid = passed;
      return S_OK;
    }
    default:
      return E_INVALIDARG;
  }
}

}  // namespace corvane
