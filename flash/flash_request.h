// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a flash run is asked to do: which image file goes into which camera.
// The window builds it from its controls, the command line from its options.
#include <cstdint>
#include <optional>
#include <string>

#include "flash/flash_failure.h"

namespace corvane {

// Whether an update writes a camera whose flash holds the image already.
enum class Rewrite {
  Always,
  IfDifferent,  // the flash is read first and left alone when it holds the image
};

struct FlashRequest {
  std::string path;  // the image file
  std::uint32_t deviceNumber = 0;
  Rewrite rewrite = Rewrite::Always;
};

// A request, or why the user's inputs make none (NoSourceFile,
// NoDeviceSelected); the run then stops before it opens anything.
struct RequestOrFailure {
  std::optional<FlashRequest> request;
  FlashFailure failure = FlashFailure::None;
};

// A request for a camera already known by its number; none without a path.
RequestOrFailure RequestFor(FlashRequest request);
RequestOrFailure RequestFor(std::string path, std::uint32_t deviceNumber);

// A request from the window's controls: the file path and the text of the
// selected device list entry. The path is looked at first, so an empty one is
// reported whatever the list holds.
RequestOrFailure RequestFromControls(std::string path, const std::string& selectedDeviceText);

}  // namespace corvane
