// SPDX-License-Identifier: Apache-2.0
#include "image/crc.h"

#include "image/counted_alloc.h"
#include "image/crc_kernels.h"

namespace corvane {

// Computes CRC-32 either in a counted heap context or in a register the caller holds, both stepped
// by crc::Feed. A context runs from CrcCreate through CrcUpdate calls to CrcCheckResidue or
// CrcFinish, which frees it; CrcCheckBuffer covers that whole path in one call.
ResultCode CrcCreate(CrcContext** context, const std::uint8_t* data, std::uint32_t length) {
  if (context == nullptr) return kInvalidArg;
  *context = static_cast<CrcContext*>(CountedAlloc(sizeof(CrcContext)));
  if (*context == nullptr) return kFail;
  (*context)->reg = 0xFFFFFFFFu;
  if (data != nullptr && length != 0) CrcUpdate(*context, data, length);
  return kOk;
}

void CrcUpdate(CrcContext* context, const std::uint8_t* data, std::uint32_t length) {
  if (context == nullptr || data == nullptr || length == 0) return;
  context->reg = crc::Feed(context->reg, data, length);
}

ResultCode CrcCheckResidue(CrcContext* context, std::uint8_t* passed) {
  // A null `passed` returns before the release, so the context still belongs to the caller.
  if (context == nullptr || passed == nullptr) return kInvalidArg;
  *passed = context->reg == CRC_RESIDUE ? 1 : 0;
  CountedFree(context);
  return kOk;
}

ResultCode CrcFinish(CrcContext* context, std::uint32_t* value) {
  if (context == nullptr || value == nullptr) return kInvalidArg;
  *value = ~context->reg;
  // The register has to be read before this, since the context is gone afterwards.
  CountedFree(context);
  return kOk;
}

ResultCode CrcCheckBuffer(const std::uint8_t* data, std::uint32_t length, std::uint8_t* passed) {
  if (data == nullptr || length == 0 || passed == nullptr) return kFail;
  CrcContext* context = nullptr;
  if (Failed(CrcCreate(&context, data, length))) return kFail;
  std::uint8_t verdict = 0;
  // Both pointers are non-null here, so this call releases the context.
  if (Failed(CrcCheckResidue(context, &verdict))) return kFail;
  *passed = verdict;
  return kOk;
}

void CrcUpdateRaw(std::uint32_t* reg, const std::uint8_t* data, std::uint32_t length) {
  if (reg == nullptr || data == nullptr || length == 0) return;
  *reg = crc::Feed(*reg, data, length);
}

}  // namespace corvane
