// SPDX-License-Identifier: Apache-2.0
#include "cli/words/flash_words.h"

#include "cli/options/program_name.h"
#include "cli/words/difference_text.h"
#include "cli/words/kit_status_text.h"
#include "wire/device_number_text.h"

namespace corvane::cli {
namespace {

// Puts a run's stages and endings into words. EndingWords settles the successes and passes a
// failure to WordFailure, which tries WordImageFailure and then WordCameraFailure, which in turn
// falls back on WordVerifyFailure; an empty line is the sign that a function does not know the
// failure. The texts depend on the RunContext, since a flash may have written to the camera where
// a verify has not, and on the FailureFacts noted during the run. No state is kept between calls,
// and PrintFailureWords alone prints.
bool Flashing(const RunContext& run) {
  return run.kind == RunKind::Flash;
}

// The word is used both as the subcommand in a suggested command line and as a noun ("run the
// verify again"), so it must stay a name the program accepts.
std::string Command(const RunContext& run) {
  return Flashing(run) ? "flash" : "verify";
}

// With a cause, "the download to camera 7 failed" goes on as "the download to camera 7 failed: the
// camera stalled the transfer"; an empty cause leaves no dangling colon.
std::string WithCause(const std::string& what, const FailureFacts& facts) {
  return facts.cause.empty() ? what : what + ": " + facts.cause;
}

// A clause, not a sentence: the hints put words before it and ", then run ..." after it, so it
// takes no capital and no full stop.
const std::string kCheckCable =
    "check the cable and the camera's power, and that `corvane-cli list` shows the camera";

// The camera said no to the download without saying why: the likely
// causes, the likeliest first, none of them asserted.
std::string RefusedDownloadCauses(const std::string& file) {
  return "it answered the download with an error; the likely causes, most likely first: " + file +
         " is not the image for its model (larger than its flash, say; `corvane-cli list` shows "
         "the model), or the camera was not ready: unplug it, plug it in again and run the "
         "flash again";
}

// Failures before the camera is contacted: nothing was written to it.
FailureWords WordImageFailure(FlashFailure failure, const RunContext& run,
                              const FailureFacts& facts) {
  const std::string& file = run.file;
  const std::string checkIt = "`corvane-cli check " + file + "`";
  switch (failure) {
    case FlashFailure::NoSourceFile:
      return {"no image file was given",
              "name the image file: `corvane-cli " + Command(run) + " FILE`", "no image file"};
    case FlashFailure::NoDeviceSelected:
      return {"no camera was chosen",
              "run `corvane-cli list` and give one of its deviceNumbers with --device",
              "no camera chosen"};
    // The system text is empty when the path's status explains nothing and the path is no
    // directory; the line then ends at the file name.
    case FlashFailure::CannotOpenFile:
      return {"cannot open " + file + (facts.systemText.empty() ? "" : ": " + facts.systemText),
              "check the path, and that you may read the file", "image cannot be opened"};
    // One failure kind covers a file without a byte and one that is too large, so the words rest
    // on emptyFile, which FailureNotes reads from the file when the failure is reported.
    case FlashFailure::FileSize:
      if (facts.emptyFile) {
        return {file + " is empty", "check that the copy is complete", "image empty"};
      }
      return {file + " is too large to be a firmware image (4 GiB or more)",
              "check that the copy is complete; " + checkIt + " tells what the file holds",
              "image too large"};
    case FlashFailure::NoImageMemory:
      return {"there is not enough memory to load " + file,
              "close other programs and run the " + Command(run) + " again", "no memory for image"};
    case FlashFailure::ReadError:
      return {file + " could not be read whole (it changed while it was read)",
              "wait until the file is complete, then run the " + Command(run) + " again",
              "image not read whole"};
    case FlashFailure::FileSystemError:
      return {"cannot read " + file + ": " + facts.systemText,
              "check the file and the disk it is on, then run the " + Command(run) + " again",
              "image unreadable"};
    case FlashFailure::InvalidFile:
      return {file + " is not a firmware image: it has no camera family marker",
              "choose the image built for the camera; " + checkIt + " tells whether a file is one",
              "not a firmware image"};
    case FlashFailure::WrongChecksum:
      return {file + " is damaged: its checksum does not hold",
              "get a good copy of the image (" + checkIt + " must say it is intact)",
              "image damaged (checksum)"};
    // The empty line makes WordFailure go on to WordCameraFailure. A case added above must fill
    // its line, or its words are discarded.
    default:
      return {};
  }
}

// What a failed read-back or compare means depends on whether the run wrote.
FailureWords WordVerifyFailure(FlashFailure failure, const RunContext& run,
                               const FailureFacts& facts) {
  const std::string verify = "`corvane-cli verify " + run.file + "`";
  switch (failure) {
    // After a flash the image is already in the camera, so the hint asks for a verify and not for
    // a second write.
    case FlashFailure::NoVerificationMemory:
      return {"there is not enough memory to read the flash of " + run.camera + " back",
              Flashing(run) ? "the image was sent but is not verified: close other programs, "
                              "then run " +
                                  verify
                            : "close other programs, then run the verify again",
              "no memory for read-back"};
    // A flash that fails here has already sent its image and must be run again; a verify has
    // changed nothing and can simply be repeated.
    case FlashFailure::ReadBackFailed:
      return {WithCause(run.camera + " did not send its flash back", facts),
              Flashing(run)
                  ? "the camera may hold an unfinished image: " + kCheckCable +
                        ", then run the flash again"
                  : "nothing was written; " + kCheckCable + ", then run " + verify + " again",
              "read-back failed"};
    case FlashFailure::VerificationFailed: {
      // The difference is optional; without one the sentence ends at the file name.
      const std::string where = facts.difference ? ": " + DifferenceText(*facts.difference) : "";
      // The same mismatch means different things. A flash has just sent this very file, so a
      // difference that returns at the same offset points at the camera's flash; a verify may
      // merely have met other firmware.
      if (Flashing(run)) {
        return {"the flash of " + run.camera + " does not read back as " + run.file + where,
                "run the flash again; when the same offset differs again, the camera's flash is "
                "faulty",
                "flash differs from image"};
      }
      return {"the flash of " + run.camera + " differs from " + run.file + where,
              "the camera holds other firmware: `corvane-cli flash " + run.file + "` writes it",
              "flash differs from image"};
    }
    // Nothing is tried after this, so a kind without words, FlashFailure::None among them, reaches
    // the caller of WordFailure with all three texts empty.
    default:
      return {};
  }
}

FailureWords WordCameraFailure(FlashFailure failure, const RunContext& run,
                               const FailureFacts& facts) {
  switch (failure) {
    // The family is asked before the download, so the hint can say that nothing was written.
    case FlashFailure::CannotContactCamera:
      return {WithCause(run.camera + " did not tell its family", facts),
              "nothing was written; " + kCheckCable + ", then run the " + Command(run) + " again",
              "camera did not answer"};
    case FlashFailure::IncompatibleCamera:
      return {run.file + " is built for another camera family than " + run.camera + "'s",
              "nothing was written; `corvane-cli list` shows the camera's family and "
              "`corvane-cli check " +
                  run.file + "` the image's: use the image of the camera's family",
              "image of another family"};
    // RunCameraSteps raises this after the image is sent and before the read-back, so the camera
    // holds an image that has not been compared.
    case FlashFailure::Stopped:
      return {"the update of " + run.camera + " was stopped before it was verified",
              "the camera holds an unverified image: run the flash again", "stopped"};
    // FailureNotes sets answered when no failed transfer is on record and the camera is still
    // attached. The link then works, so the hint turns from the cable to the image and the
    // camera's readiness.
    case FlashFailure::DownloadFailed:
      return {WithCause("the download to " + run.camera + " failed", facts),
              facts.answered
                  ? "the camera was not updated; " + RefusedDownloadCauses(run.file)
                  : "the camera was not updated; " + kCheckCable + ", then run the flash again",
              "download failed"};
    default:
      return WordVerifyFailure(failure, run, facts);
  }
}

}  // namespace

std::string CameraName(std::uint32_t deviceNumber) {
  return "camera " + DeviceNumberText(deviceNumber);
}

std::string CameraName(std::uint32_t deviceNumber, const std::string& portPath) {
  if (portPath.empty()) return CameraName(deviceNumber);
  return CameraName(deviceNumber) + " (" + portPath + ")";
}

// Expects the words of a failure: the successes of EndingWords carry no hint and would leave a
// bare "hint: " on stderr.
void PrintFailureWords(const FailureWords& words, const std::string& tag) {
  PrintError(tag + words.line);
  PrintError(tag + "hint: " + words.hint);
}

// The views point at string literals, so they stay valid for the whole run of the program; a value
// that is no listed stage gives an empty view.
std::string_view StageWords(FlashStage stage) {
  switch (stage) {
    case FlashStage::Opening:
      return "Opening the image file";
    case FlashStage::Reading:
      return "Reading the image file";
    case FlashStage::Checking:
      return "Checking the image's family marker and checksum";
    case FlashStage::Contacting:
      return "Asking the camera for its family";
    case FlashStage::Comparing:
      return "Reading the flash to see whether it holds the image already";
    case FlashStage::Downloading:
      return "Sending the image to the camera";
    case FlashStage::Programming:
      return "Waiting while the camera programs its flash (do not unplug it)";
    case FlashStage::Verifying:
      return "Reading the flash back and comparing it with the image";
    case FlashStage::Verified:
      return "Verified: the flash reads back as the image";
  }
  return {};
}

std::string SuccessWords(const RunContext& run) {
  if (!Flashing(run)) return "Verified: the flash of " + run.camera + " holds " + run.file;
  return "Update done: " + run.file + " written to " + run.camera + " and verified";
}

std::string CurrentWords(const RunContext& run) {
  return run.camera + " already holds " + run.file + ": nothing written";
}

FailureWords EndingWords(const FlashOutcome& outcome, const RunContext& run, FailureFacts facts) {
  // Asked before succeeded(), so that a camera that was left as it was is not told as "Update
  // done".
  if (outcome.alreadyCurrent) return {CurrentWords(run), "", std::string(kCurrentEnding)};
  if (outcome.succeeded()) return {SuccessWords(run), "", "verified"};
  // The facts come by value, so the difference can be added without touching the caller's; the
  // outcome holds it, while FailureNotes never sets it.
  facts.difference = outcome.firstDifference;
  return WordFailure(outcome.failure, run, facts);
}

// No failure kind is worded by both functions, so the order of the two tries does not change the
// result.
FailureWords WordFailure(FlashFailure failure, const RunContext& run, const FailureFacts& facts) {
  FailureWords words = WordImageFailure(failure, run, facts);
  if (words.line.empty()) words = WordCameraFailure(failure, run, facts);
  return words;
}

std::string CauseWords(std::optional<DWORD> status, bool attached) {
  // Only a missing status makes attached count. A camera that timed out and was then unplugged
  // still reads "the camera did not answer in time", as the recorded status goes first.
  if (!status) return attached ? "the camera answered with an error" : "the camera left the bus";
  switch (*status) {
    case KIT_STALLED:
      return "the camera stalled the transfer";
    case KIT_TIMEOUT:
      return "the camera did not answer in time";
    case KIT_DEVICE_GONE:
      return "the camera left the bus";
    case KIT_NO_PERMISSION:
      return "no permission to use the camera";
    case KIT_BUSY:
      return "another program holds the camera";
    case KIT_NO_MEMORY:
      return "the USB layer ran out of memory";
    // Statuses without a sentence of their own keep their short name, e.g. "the USB transfer
    // failed (invalid argument)".
    default:
      return "the USB transfer failed (" + KitStatusText(*status) + ")";
  }
}

}  // namespace corvane::cli
