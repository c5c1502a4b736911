// SPDX-License-Identifier: Apache-2.0
#include "flash/verify_flash.h"

#include <cstring>

#include "flash/first_difference.h"
#include "flash/step_failure.h"
#include "link/commands.h"

namespace corvane {

FlashOutcome VerifyFlash(FlashView& view, std::uint32_t deviceNumber, const ImageInMemory& image) {
  view.ShowStage(FlashStage::Verifying);
  // Each failure is shown while both buffers are still held.
  HeapBuffer readBack = AllocateBuffer(image.length);
  if (!readBack) return Fail(view, FlashFailure::NoVerificationMemory);
  std::memset(readBack.get(), 0, image.length);
  if (Failed(ReadBackFlash(deviceNumber, readBack.get(), image.length))) {
    return FailTransfer(view, FlashFailure::ReadBackFailed);
  }
  if (const auto offset = FirstDifference(image.bytes.get(), readBack.get(), image.length)) {
    FlashOutcome outcome = Fail(view, FlashFailure::VerificationFailed);
    outcome.firstDifference =
        FlashDifference{*offset, image.bytes.get()[*offset], readBack.get()[*offset]};
    return outcome;
  }
  view.ShowStage(FlashStage::Verified);
  return FlashOutcome{};
}

}  // namespace corvane
