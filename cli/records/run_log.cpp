// SPDX-License-Identifier: Apache-2.0
#include "cli/records/run_log.h"

#include <cerrno>
#include <cstring>

#include "cli/options/program_name.h"
#include "cli/records/file_writes.h"
#include "cli/records/kept_runs.h"
#include "cli/views/flash_json.h"
#include "cli/views/json_output.h"
#include "cli/words/camera_info_text.h"
#include "cli/words/failure.h"
#include "cli/words/silent_device_words.h"
#include "flash/flash_messages.h"
#include "history/utc_time.h"
#include "link/camera_port.h"

namespace corvane::cli {
namespace {

// Larger than any line, so that each flush is one write.
constexpr std::size_t kBufferSize = 1 << 16;

// e.g. "2026-12-18T23:40:01.123Z", as the history writes it.
std::string UtcText(std::chrono::system_clock::time_point when) {
  using std::chrono::duration_cast, std::chrono::milliseconds;
  return history::UtcText(duration_cast<milliseconds>(when.time_since_epoch()).count());
}

std::string OutcomeName(const FlashOutcome& outcome) {
  if (outcome.succeeded()) return outcome.alreadyCurrent ? "current" : "succeeded";
  if (outcome.failure == FlashFailure::IncompatibleCamera) return "skipped";
  return outcome.failure == FlashFailure::Stopped ? "stopped" : "failed";
}

}  // namespace

RunLog::RunLog(const std::string& path) : path_(path) {
  // Looked at before it is opened: opening a named pipe that no one reads
  // would wait for a reader for ever.
  CheckedOutputTarget(path);
  file_ = std::fopen(path.c_str(), "ab");
  if (file_ == nullptr) {
    throw Failure(kExitCantCreate, "cannot open the log " + path + ": " + std::strerror(errno));
  }
  std::setvbuf(file_, nullptr, _IOFBF, kBufferSize);
}

RunLog::~RunLog() {
  std::fclose(file_);
}

void RunLog::Write(const nlohmann::json& record) {
  const std::string line = JsonText(record, -1) + "\n";
  std::lock_guard lock(mutex_);
  errno = 0;
  const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size();
  if ((!written || std::fflush(file_) != 0) && error_.empty()) {
    error_ = errno ? std::strerror(errno) : "write failed";
    std::clearerr(file_);
  }
}

int RunLog::Finish(int code) const {
  std::lock_guard lock(mutex_);
  if (error_.empty()) return code;
  PrintError("the log " + path_ + " could not be written: " + error_);
  return code == kExitOk ? kExitOutputLost : code;
}

nlohmann::json RunLine(const fleet::RunRecord& record, const std::string& command, int exitCode,
                       std::string message, nlohmann::json phases) {
  const FlashOutcome& outcome = record.outcome;
  if (message.empty()) {
    message = outcome.alreadyCurrent ? kCurrentMessage
              : outcome.succeeded()  ? kSuccessMessage
                                     : FailureMessage(outcome.failure);
  }
  const std::string info = record.cameraInfo ? CameraInfoText(record.cameraInfo->data()) : "";
  nlohmann::json line = {{"time", UtcText(record.start)},
                         {"command", command},
                         {"deviceNumber", record.deviceNumber},
                         {"portPath", record.portPath},
                         {"cameraInfo", info},
                         {"imageLength", record.image.length},
                         {"imageSha256", record.image.sha256},
                         {"outcome", OutcomeName(outcome)},
                         {"failure", FailureName(outcome.failure)},
                         {"exitCode", exitCode},
                         {"message", message},
                         {"phasesMs", std::move(phases)}};
  if (outcome.firstDifference) line["difference"] = DifferenceJson(*outcome.firstDifference);
  return line;
}

nlohmann::json StagePhases(const std::vector<fleet::StageTime>& stages) {
  nlohmann::json phases = nlohmann::json::object();
  for (const fleet::StageTime& stage : stages) phases[StageName(stage.stage)] = stage.ms;
  return phases;
}

void LogSilentDevice(KeptRuns* kept, const std::string& command, const fleet::SilentDevice& device,
                     const fleet::ImageFacts& image) {
  if (!kept) return;
  const auto now = std::chrono::system_clock::now();
  kept->Keep({{"time", UtcText(now)},
              {"command", command},
              {"portPath", device.portPath},
              {"usbId", UsbIdText(device)},
              {"cameraInfo", ""},
              {"imageLength", image.length},
              {"imageSha256", image.sha256},
              {"outcome", "failed"},
              {"failure", FailureName(FlashFailure::CannotContactCamera)},
              {"exitCode", kExitProtocol},
              {"message", SilentMessage(device)},
              {"phasesMs", nlohmann::json::object()}},
             now, image.fileName);
}

class LoggedRun::TimedView : public FlashView {
 public:
  TimedView(FlashView& inner, LoggedRun& run) : inner_(inner), run_(run) {}
  RequestOrFailure ReadRequest() override { return inner_.ReadRequest(); }
  void ShowStage(FlashStage stage) override {
    run_.Entered(StageName(stage));
    inner_.ShowStage(stage);
  }
  void ClearStatus() override { inner_.ClearStatus(); }
  void SetProgress(FlashProgress progress) override { inner_.SetProgress(progress); }
  void ShowFailure(FlashFailure failure, const std::string& message) override {
    inner_.ShowFailure(failure, message);
  }
  void ShowSuccess(const std::string& text, const std::string& caption) override {
    inner_.ShowSuccess(text, caption);
  }
  void ShowAlreadyCurrent(const std::string& text, const std::string& caption) override {
    inner_.ShowAlreadyCurrent(text, caption);
  }

 private:
  FlashView& inner_;
  LoggedRun& run_;
};

LoggedRun::LoggedRun(KeptRuns* kept, std::string command, std::uint32_t deviceNumber,
                     fleet::ImageFacts image)
    : kept_(kept), command_(std::move(command)) {
  record_.deviceNumber = deviceNumber;
  record_.image = std::move(image);
  if (!kept_) return;
  record_.start = std::chrono::system_clock::now();
  record_.portPath = CameraPortPath(deviceNumber);
  record_.cameraInfo = fleet::AskCameraInfo(deviceNumber);
}

FlashView& LoggedRun::View(FlashView& inner) {
  if (!kept_) return inner;
  timedView_ = std::make_unique<TimedView>(inner, *this);
  return *timedView_;
}

void LoggedRun::Entered(const std::string& phase) {
  if (kept_) phases_.emplace_back(phase, Clock::now());
}

void LoggedRun::End(const FlashOutcome& outcome, int exitCode, std::string message) {
  if (!kept_) return;
  const Clock::time_point end = Clock::now();
  nlohmann::json phases = nlohmann::json::object();
  for (std::size_t i = 0; i < phases_.size(); ++i) {
    const Clock::time_point until = i + 1 < phases_.size() ? phases_[i + 1].second : end;
    phases[phases_[i].first] =
        std::chrono::duration<double, std::milli>(until - phases_[i].second).count();
  }
  record_.outcome = outcome;
  record_.end = std::chrono::system_clock::now();
  kept_->Keep(RunLine(record_, command_, exitCode, std::move(message), std::move(phases)),
              record_.end, record_.image.fileName);
}

}  // namespace corvane::cli
