#include "image/crc.h"

#include "image/counted_alloc.h"
#include "image/crc_kernels.h"

namespace corvane {

HRESULT CrcCreate(CrcContext** context, const std::uint8_t* data, std::uint32_t length) {
  if (context == nullptr) return E_INVALIDARG;
  *context = static_cast<CrcContext*>(CountedAlloc(sizeof(CrcContext)));
  if (*context == nullptr) return E_FAIL;
  (*context)->reg = 0xFFFFFFFFu;
  if (data != nullptr && length != 0) CrcUpdate(*context, data, length);
  return S_OK;
}

void CrcUpdate(CrcContext* context, const std::uint8_t* data, std::uint32_t length) {
  if (context == nullptr || data == nullptr || length == 0) return;
  context->reg = crc::Feed(context->reg, data, length);
}

HRESULT CrcCheckResidue(CrcContext* context, std::uint8_t* passed) {
  if (context == nullptr || passed == nullptr) return E_INVALIDARG;
  *passed = context->reg == CRC_RESIDUE ? 1 : 0;
  CountedFree(context);
  return S_OK;
}

HRESULT CrcFinish(CrcContext* context, std::uint32_t* value) {
  if (context == nullptr || value == nullptr) return E_INVALIDARG;
  *value = ~context->reg;
  CountedFree(context);
  return S_OK;
}

HRESULT CrcCheckBuffer(const std::uint8_t* data, std::uint32_t length, std::uint8_t* passed) {
  if (data == nullptr || length == 0 || passed == nullptr) return E_FAIL;
  CrcContext* context = nullptr;
  if (Failed(CrcCreate(&context, data, length))) return E_FAIL;
  std::uint8_t verdict = 0;
  if (Failed(CrcCheckResidue(context, &verdict))) return E_FAIL;
  *passed = verdict;
  return S_OK;
}

void CrcUpdateRaw(std::uint32_t* reg, const std::uint8_t* data, std::uint32_t length) {
  if (reg == nullptr || data == nullptr || length == 0) return;
  *reg = crc::Feed(*reg, data, length);
}

}  // namespace corvane
