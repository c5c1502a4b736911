// SPDX-License-Identifier: Apache-2.0
#pragma once
// The command line's own words for a run's stages and failures. A failure is
// told as one line, what failed and its likely cause, and a hint, the next
// thing the technician does. The window keeps its texts (flash_messages.h);
// none of them is used here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "flash/flash_failure.h"
#include "flash/flash_outcome.h"
#include "flash/flash_stage.h"
#include "kit/wdu.h"

namespace corvane::cli {

// Whether the run writes to the camera (flash) or only compares (verify):
// what a failure left, and so what to do next, differs.
enum class RunKind { Flash, Verify };

struct RunContext {
  RunKind kind = RunKind::Flash;
  std::string file;    // the image's path as given
  std::string camera;  // e.g. "camera 7"
};

// What the run learnt of its failure, beyond its kind.
struct FailureFacts {
  std::string systemText;  // FileSystemError, CannotOpenFile: the system's own text
  std::string cause;       // a step with the camera: CauseWords of what went wrong
  bool answered = false;   // ... and every transfer went through: the camera said no
  std::optional<FlashDifference> difference;  // VerificationFailed
  bool emptyFile = false;  // FileSize: the file holds no byte (else it is too large)
};

struct FailureWords {
  std::string line;    // what failed, and why
  std::string hint;    // what to do next
  std::string ending;  // a few words, for a table of several cameras
};

// "camera 7".
std::string CameraName(std::uint32_t deviceNumber);
// "camera 7 (1-4.2)": also where it sits; "camera 7" when the bus cannot tell.
std::string CameraName(std::uint32_t deviceNumber, const std::string& portPath);
// E.g. "Sending the image to the camera".
std::string_view StageWords(FlashStage stage);
// The verdict of a verified update, or of a verify that found the image.
std::string SuccessWords(const RunContext& run);
// The verdict of an update that found the image in the camera's flash
// already: "camera 7 already holds image.bin: nothing written".
std::string CurrentWords(const RunContext& run);
// How a camera's run ended, for the commands that run several: a success's
// verdict as the line (no hint), else the failure's words.
FailureWords EndingWords(const FlashOutcome& outcome, const RunContext& run, FailureFacts facts);
// The ending of a camera that held the image already, in a table or a verdict line.
inline constexpr std::string_view kCurrentEnding =
    "current: already holds the image, nothing written";
FailureWords WordFailure(FlashFailure failure, const RunContext& run, const FailureFacts& facts);

// On stderr, each line after `tag` (e.g. "camera 7: "): the line, then
// "hint: " and the hint.
void PrintFailureWords(const FailureWords& words, const std::string& tag = "");

// Why a step with the camera failed, from the kit's status of its last
// failed transfer; nothing when every transfer went through (`attached`:
// the camera answered with an error) or none was made (it left).
std::string CauseWords(std::optional<DWORD> status, bool attached);

}  // namespace corvane::cli
