// SPDX-License-Identifier: Apache-2.0
#pragma once
// One camera's run as it is recorded: where and when it ran, on what camera
// with what image, how it ended and how long each stage took.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flash/flash_outcome.h"
#include "flash/flash_stage.h"
#include "fleet/image_facts.h"

namespace corvane::fleet {

// The camera's 30-byte CameraInfo, as it answered it.
using CameraInfo = std::array<std::uint8_t, 30>;

enum class RunEnding {
  Verified,  // the camera's flash holds the image
  Current,   // it held the image already: nothing written
  Failed,
  Skipped,  // of another family than the image: left alone
  Stopped,  // asked to stop, with a camera written or being written
};

struct StageTime {
  FlashStage stage;
  double ms = 0;  // until the next stage began or the run ended
};

struct RunRecord {
  std::uint32_t deviceNumber = 0;
  std::string portPath;  // empty when the bus cannot tell
  // Asked before the run talks to the camera; nothing when not asked for or
  // not answered.
  std::optional<CameraInfo> cameraInfo;
  ImageFacts image;
  std::chrono::system_clock::time_point start;
  std::chrono::system_clock::time_point end;
  RunEnding ending = RunEnding::Verified;
  FlashOutcome outcome;  // the failure kind, and a read-back's first difference
  // Of a stopped run: what stopped it (e.g. a signal's number) and the stage
  // it left the camera in.
  int stopCause = 0;
  FlashStage stoppedIn = FlashStage::Opening;
  std::vector<StageTime> stages;  // in the order entered
};

// The camera's answer to the request for its CameraInfo; nothing when it
// gave none.
std::optional<CameraInfo> AskCameraInfo(std::uint32_t deviceNumber);

// How a run with `outcome` ended when it was in `left` and `stopCause` (0:
// none) was asked for.
RunEnding EndingOf(const FlashOutcome& outcome, FlashStage left, int stopCause);

}  // namespace corvane::fleet
