// SPDX-License-Identifier: Apache-2.0
#include "cli/records/logged_runs.h"

#include "cli/words/flash_exit_code.h"

namespace corvane::cli {

LoggedRuns::LoggedRuns(KeptRuns* kept, std::string command, fleet::ImageFacts image,
                       Message message)
    : kept_(kept),
      command_(std::move(command)),
      image_(std::move(image)),
      message_(std::move(message)) {}

void LoggedRuns::RunEnded(const fleet::RunRecord& record) {
  if (!kept_) return;
  const int code = FlashExitCode(record.outcome.failure);
  const std::string message = message_ ? message_(record) : std::string();
  kept_->Keep(RunLine(record, command_, code, message, StagePhases(record.stages)), record.end,
              record.image.fileName);
}

void LoggedRuns::SilentDeviceFound(const fleet::SilentDevice& device) {
  LogSilentDevice(kept_, command_, device, image_);
}

}  // namespace corvane::cli
