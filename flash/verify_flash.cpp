#include "flash/verify_flash.h"

#include <cstring>

#include "flash/step_failure.h"
#include "link/protocol.h"

namespace corvane {

namespace {

std::optional<FlashDifference> FirstDifference(const std::uint8_t* expected,
                                               const std::uint8_t* found, std::uint32_t length) {
  for (std::uint32_t offset = 0; offset < length; ++offset) {
    if (expected[offset] != found[offset]) {
      return FlashDifference{offset, expected[offset], found[offset]};
    }
  }
  return std::nullopt;
}

}  // namespace

FlashOutcome VerifyFlash(FlashView& view, std::uint32_t deviceNumber, const ImageInMemory& image) {
  view.ShowStage(FlashStage::Verifying);
  // Each failure is shown while both buffers are still held.
  HeapBuffer readBack = AllocateBuffer(image.length);
  if (!readBack) return Fail(view, FlashFailure::NoVerificationMemory);
  std::memset(readBack.get(), 0, image.length);
  if (Failed(ReadBackFlash(deviceNumber, readBack.get(), image.length))) {
    return Fail(view, FlashFailure::ReadBackFailed);
  }
  if (const auto difference = FirstDifference(image.bytes.get(), readBack.get(), image.length)) {
    FlashOutcome outcome = Fail(view, FlashFailure::VerificationFailed);
    outcome.firstDifference = difference;
    return outcome;
  }
  view.ShowStage(FlashStage::Verified);
  return FlashOutcome{};
}

}  // namespace corvane
