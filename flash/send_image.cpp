// SPDX-License-Identifier: Apache-2.0
#include "flash/send_image.h"

#include "flash/step_failure.h"
#include "link/commands.h"

namespace corvane {

FlashOutcome SendImage(FlashView& view, std::uint32_t deviceNumber, const ImageInMemory& image) {
  view.ShowStage(FlashStage::Downloading);
  if (Failed(DownloadImage(deviceNumber, image.bytes.get(), image.length))) {
    return FailTransfer(view, FlashFailure::DownloadFailed);
  }
  return FlashOutcome{};
}

}  // namespace corvane
