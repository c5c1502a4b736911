// SPDX-License-Identifier: Apache-2.0
#include "cli/records/logged_runs.h"

#include "cli/words/flash_exit_code.h"

namespace corvane::cli {

LoggedRuns::LoggedRuns(RunLog* log, std::string command, fleet::ImageFacts image, Message message)
    : log_(log),
      command_(std::move(command)),
      image_(std::move(image)),
      message_(std::move(message)) {}

void LoggedRuns::RunEnded(const fleet::RunRecord& record) {
  if (!log_) return;
  const int code = FlashExitCode(record.outcome.failure);
  const std::string message = message_ ? message_(record) : std::string();
  log_->Write(RunLine(record, command_, code, message, StagePhases(record.stages)));
}

void LoggedRuns::SilentDeviceFound(const fleet::SilentDevice& device) {
  LogSilentDevice(log_, command_, device, image_);
}

}  // namespace corvane::cli
