// SPDX-License-Identifier: Apache-2.0
#include "flash/flash_request.h"

#include <utility>

#include "wire/device_number_text.h"

namespace corvane {

RequestOrFailure RequestFor(FlashRequest request) {
  if (request.path.empty()) return RequestOrFailure{std::nullopt, FlashFailure::NoSourceFile};
  return RequestOrFailure{std::move(request), FlashFailure::None};
}

RequestOrFailure RequestFor(std::string path, std::uint32_t deviceNumber) {
  return RequestFor(FlashRequest{std::move(path), deviceNumber});
}

RequestOrFailure RequestFromControls(std::string path, const std::string& selectedDeviceText) {
  // RequestFor tests the path again, but only after the device text was parsed. Without this test,
  // an empty path with nothing selected would be reported as NoDeviceSelected.
  if (path.empty()) return RequestOrFailure{std::nullopt, FlashFailure::NoSourceFile};
  const std::optional<std::uint32_t> selected = ParseDeviceNumberText(selectedDeviceText);
  if (!selected) return RequestOrFailure{std::nullopt, FlashFailure::NoDeviceSelected};
  return RequestFor(std::move(path), *selected);
}

}  // namespace corvane
