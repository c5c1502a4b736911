// SPDX-License-Identifier: Apache-2.0
#include "flash/current_flash.h"

#include "flash/first_difference.h"
#include "flash/run_stop.h"
#include "flash/step_failure.h"
#include "link/commands.h"

namespace corvane {

FlashOutcome CheckIfCurrent(FlashView& view, std::uint32_t deviceNumber,
                            const ImageInMemory& image) {
  view.ShowStage(FlashStage::Comparing);
  HeapBuffer readBack = AllocateBuffer(image.length);
  if (!readBack) return FlashOutcome{};
  if (Failed(ReadBackFlash(deviceNumber, readBack.get(), image.length))) {
    // A refused read is the stop's: the download must not start after it.
    return RunStopped() ? Fail(view, FlashFailure::Stopped) : FlashOutcome{};
  }
  FlashOutcome outcome;
  outcome.alreadyCurrent = !FirstDifference(image.bytes.get(), readBack.get(), image.length);
  return outcome;
}

}  // namespace corvane
