// SPDX-License-Identifier: Apache-2.0
#include "flash/flash_request.h"

#include <utility>

#include "wire/device_number_text.h"

namespace corvane {

RequestOrFailure RequestFor(std::string path, std::uint32_t deviceNumber) {
  if (path.empty()) return RequestOrFailure{std::nullopt, FlashFailure::NoSourceFile};
  return RequestOrFailure{FlashRequest{std::move(path), deviceNumber}, FlashFailure::None};
}

RequestOrFailure RequestFromControls(std::string path, const std::string& selectedDeviceText) {
  if (path.empty()) return RequestOrFailure{std::nullopt, FlashFailure::NoSourceFile};
  const std::optional<std::uint32_t> selected = ParseDeviceNumberText(selectedDeviceText);
  if (!selected) return RequestOrFailure{std::nullopt, FlashFailure::NoDeviceSelected};
  return RequestFor(std::move(path), *selected);
}

}  // namespace corvane
