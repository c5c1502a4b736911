// SPDX-License-Identifier: Apache-2.0
#include "flash/check_image.h"

#include "flash/step_failure.h"
#include "image/check_image_integrity.h"
#include "image/identify_image.h"

namespace corvane {

// Finds the image's family and then checks its integrity; the order is fixed, since the second
// call needs the family that the first one stores.
FlashOutcome CheckImage(FlashView& view, const ImageInMemory& image, std::int32_t* family) {
  view.ShowStage(FlashStage::Checking);
  if (Failed(IdentifyImage(image.bytes.get(), image.length, family))) {
    return Fail(view, FlashFailure::InvalidFile);
  }
  std::int32_t valid = 0;
  // A check that could not be carried out and one that left `valid` at 0 end the same way.
  if (Failed(CheckImageIntegrity(image.bytes.get(), image.length, *family, &valid)) || valid == 0) {
    return Fail(view, FlashFailure::WrongChecksum);
  }
  return FlashOutcome{};
}

}  // namespace corvane
