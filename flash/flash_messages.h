// SPDX-License-Identifier: Apache-2.0
#pragma once
// The window's texts for a flash run: its stages in the status line, its
// messages. Other views may word the stages their own way.
#include <string_view>

#include "flash/flash_failure.h"
#include "flash/flash_stage.h"

namespace corvane {

inline constexpr std::string_view kStatusOpening = "Opening file";
inline constexpr std::string_view kStatusReading = "Reading data from file";
inline constexpr std::string_view kStatusChecking = "Checking data";
inline constexpr std::string_view kStatusContacting = "Contacting camera";
inline constexpr std::string_view kStatusComparing = "Comparing flash data";
inline constexpr std::string_view kStatusDownloading = "Downloading data to device";
inline constexpr std::string_view kStatusProgramming =
    "Please stand by, device is programming it's flash";
inline constexpr std::string_view kStatusVerifying = "Verifying flash data";
inline constexpr std::string_view kStatusVerified = "Verification succeeded!";

// The status line's text for a stage.
std::string_view StageText(FlashStage stage);

inline constexpr std::string_view kSuccessMessage = "Flash update succeeded";
inline constexpr std::string_view kSuccessCaption = "Process completed";
inline constexpr std::string_view kCurrentMessage = "Flash already holds this file";

// The message of a failure; empty for None and for FileSystemError, whose
// message is the operating system's own text.
std::string_view FailureMessage(FlashFailure failure);

}  // namespace corvane
