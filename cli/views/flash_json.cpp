// SPDX-License-Identifier: Apache-2.0
#include "cli/views/flash_json.h"

#include <csignal>

#include "cli/commands/flash_interruption.h"

namespace corvane::cli {

// Turns a flash run's stages, failures and outcome into the strings and JSON objects that the
// event lines are made of. The functions build on each other: the stage and progress events take
// their names from StageName, while ResultEvent settles the outcome and hands it to ResultLine,
// which adds the failure's name and the first difference. TagCamera is the one that changes an
// event its caller made; the others return new values. ResultEvent also reads state from outside
// its arguments, the stop signal kept by FlashInterruption.
std::string StageName(FlashStage stage) {
  switch (stage) {
    case FlashStage::Opening:
      return "opening";
    case FlashStage::Reading:
      return "reading";
    case FlashStage::Checking:
      return "checking";
    case FlashStage::Contacting:
      return "contacting";
    case FlashStage::Comparing:
      return "comparing";
    case FlashStage::Downloading:
      return "downloading";
    case FlashStage::Programming:
      return "programming";
    case FlashStage::Verifying:
      return "verifying";
    case FlashStage::Verified:
      return "verified";
  }
  // Reached only by a value outside the cases above. With no default label, a compiler can warn
  // when a new stage has no name here.
  return "unknown";
}

std::string FailureName(FlashFailure failure) {
  switch (failure) {
    case FlashFailure::None:
      return "none";
    case FlashFailure::NoSourceFile:
      return "no-source-file";
    case FlashFailure::NoDeviceSelected:
      return "no-device-selected";
    case FlashFailure::CannotOpenFile:
      return "cannot-open-file";
    case FlashFailure::FileSize:
      return "file-size";
    case FlashFailure::NoImageMemory:
      return "no-image-memory";
    case FlashFailure::ReadError:
      return "read-error";
    case FlashFailure::FileSystemError:
      return "file-system-error";
    case FlashFailure::InvalidFile:
      return "invalid-file";
    case FlashFailure::WrongChecksum:
      return "wrong-checksum";
    case FlashFailure::CannotContactCamera:
      return "cannot-contact-camera";
    case FlashFailure::IncompatibleCamera:
      return "incompatible-camera";
    case FlashFailure::DownloadFailed:
      return "download-failed";
    case FlashFailure::NoVerificationMemory:
      return "no-verification-memory";
    case FlashFailure::ReadBackFailed:
      return "read-back-failed";
    case FlashFailure::VerificationFailed:
      return "verification-failed";
    case FlashFailure::Stopped:
      return "stopped";
  }
  return "unknown";
}

std::string SignalName(int signal) {
  // Whatever is not SIGINT comes out as SIGTERM, zero included, so ResultEvent asks for a name
  // only once it knows there is a signal.
  return signal == SIGINT ? "SIGINT" : "SIGTERM";
}

std::string SuccessName(const FlashOutcome& outcome) {
  return outcome.alreadyCurrent ? "current" : "verified";
}

nlohmann::json DifferenceJson(const FlashDifference& difference) {
  return {{"offset", difference.offset},
          {"expected", difference.expected},
          {"found", difference.found}};
}

nlohmann::json StageEvent(FlashStage stage) {
  return {{"event", "stage"}, {"stage", StageName(stage)}};
}

nlohmann::json ProgressEvent(FlashStage phase, int percent, std::uint64_t bytes) {
  return {
      {"event", "progress"}, {"phase", StageName(phase)}, {"percent", percent}, {"bytes", bytes}};
}

nlohmann::json ProgrammingEvent(const FlashProgress& progress) {
  nlohmann::json event = {{"event", "progress"},
                          {"phase", StageName(FlashStage::Programming)},
                          {"percent", progress.percent}};
  // Shown 40 and answered 40 give no cameraPercent; shown 40 and answered 37 give a cameraPercent
  // of 37.
  if (progress.answered != progress.percent) event["cameraPercent"] = progress.answered;
  return event;
}

void TagCamera(nlohmann::json& event, std::uint32_t deviceNumber, const std::string& portPath) {
  event["deviceNumber"] = deviceNumber;
  if (!portPath.empty()) event["portPath"] = portPath;
}

nlohmann::json ResultLine(const std::string& outcome, const FlashOutcome& flashOutcome, int code,
                          const std::string& message, const std::string& hint) {
  nlohmann::json result = {{"event", "result"},
                           {"outcome", outcome},
                           {"failure", FailureName(flashOutcome.failure)},
                           {"exitCode", code},
                           {"message", message}};
  if (!hint.empty()) result["hint"] = hint;
  // A run without a difference gets no `difference` key at all, rather than a null.
  if (const auto& difference = flashOutcome.firstDifference) {
    result["difference"] = DifferenceJson(*difference);
  }
  return result;
}

nlohmann::json ResultEvent(const FlashOutcome& outcome, int code, const std::string& message,
                           const std::string& hint) {
  // Read once, so that the outcome and the `signal` field below agree even if a signal arrives in
  // between.
  const int signal = FlashInterruption::StopSignal();
  // A stop wins over the run's own result: with a signal set, even a run that succeeded is
  // reported as "stopped", while the `failure` field still comes from the outcome itself.
  nlohmann::json result =
      ResultLine(signal ? "stopped" : (outcome.succeeded() ? SuccessName(outcome) : "failed"),
                 outcome, code, message, hint);
  if (signal) {
    result["signal"] = SignalName(signal);
    result["stateLeft"] = FlashInterruption::StateLeft();
  }
  return result;
}

}  // namespace corvane::cli
