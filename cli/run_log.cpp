// SPDX-License-Identifier: Apache-2.0
#include "cli/run_log.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "cli/camera_info_text.h"
#include "cli/failure.h"
#include "cli/file_writes.h"
#include "cli/flash_json.h"
#include "cli/json_output.h"
#include "cli/program_name.h"
#include "cli/silent_device_words.h"
#include "flash/flash_messages.h"
#include "image/sha256.h"
#include "link/camera_port.h"
#include "link/commands.h"

namespace corvane::cli {
namespace {

// Larger than any line, so that each flush is one write.
constexpr std::size_t kBufferSize = 1 << 16;

// e.g. "2026-12-18T23:40:01.123Z"
std::string UtcNow() {
  using namespace std::chrono;
  // Cut to milliseconds first, so that subseconds() below counts milliseconds and fits the three
  // digits; the time of day is what remains after taking off the whole days.
  const auto now = floor<milliseconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss time{now - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()),
                unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                int(time.minutes().count()), int(time.seconds().count()),
                int(time.subseconds().count()));
  return text;
}

std::string OutcomeName(const FlashOutcome& outcome) {
  if (outcome.succeeded()) return "succeeded";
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
  // file_ is never null here: when opening fails the constructor throws, and then no destructor
  // runs.
  std::fclose(file_);
}

// Adds one record as one line and flushes it at once, so it does not wait in the buffer for the
// run's end. A failure does not throw: it is kept in error_ until Finish reports it, so a full
// disk does not break off a flash run.
void RunLog::Write(const nlohmann::json& record) {
  const std::string line = JsonText(record, -1) + "\n";
  std::lock_guard lock(mutex_);
  // Cleared so that an older error is not taken for the cause of this one; if it is still 0 after
  // a failure, the general text is used.
  errno = 0;
  const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size();
  // Only the first error is kept, as the likeliest cause; later records are still tried.
  if ((!written || std::fflush(file_) != 0) && error_.empty()) {
    error_ = errno ? std::strerror(errno) : "write failed";
    std::clearerr(file_);
  }
}

// A lost log turns a successful exit code into kExitOutputLost, but a command that failed keeps
// its own code, which says more.
int RunLog::Finish(int code) const {
  std::lock_guard lock(mutex_);
  if (error_.empty()) return code;
  PrintError("the log " + path_ + " could not be written: " + error_);
  return code == kExitOk ? kExitOutputLost : code;
}

ImageFacts FactsOf(const std::vector<std::uint8_t>& bytes) {
  return {bytes.size(), Sha256Hex(bytes.data(), bytes.size())};
}

ImageFacts FileFacts(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  // A file that cannot be opened or read gives empty facts, not the hash of nothing or of a part.
  return file.bad() || !file.is_open() ? ImageFacts{} : FactsOf(bytes);
}

void LogSilentDevice(RunLog* log, const std::string& command, const SilentDevice& device,
                     const ImageFacts& image) {
  if (!log) return;
  log->Write({{"time", UtcNow()},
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
              {"phasesMs", nlohmann::json::object()}});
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

 private:
  FlashView& inner_;
  LoggedRun& run_;
};

LoggedRun::LoggedRun(RunLog* log, std::string command, std::uint32_t deviceNumber, ImageFacts image)
    : log_(log), command_(std::move(command)), deviceNumber_(deviceNumber), image_(image) {
  // Without a log the camera is not queried at all. With one, its place and info are asked now,
  // because it may be gone by the time the record is written.
  if (!log_) return;
  startTime_ = UtcNow();
  portPath_ = CameraPortPath(deviceNumber);
  cameraInfo_ = AskCameraInfo(deviceNumber);
}

FlashView& LoggedRun::View(FlashView& inner) {
  if (!log_) return inner;
  // The view is owned by this run and refers to both `inner` and the run, so the returned
  // reference is good only while both live and until View is called again.
  timedView_ = std::make_unique<TimedView>(inner, *this);
  return *timedView_;
}

void LoggedRun::Entered(const std::string& phase) {
  if (log_) phases_.emplace_back(phase, Clock::now());
}

void LoggedRun::End(const FlashOutcome& outcome, int exitCode, std::string message) {
  if (!log_) return;
  if (message.empty()) {
    message = outcome.succeeded() ? kSuccessMessage : FailureMessage(outcome.failure);
  }
  const Clock::time_point end = Clock::now();
  nlohmann::json phases = nlohmann::json::object();
  for (std::size_t i = 0; i < phases_.size(); ++i) {
    const Clock::time_point until = i + 1 < phases_.size() ? phases_[i + 1].second : end;
    phases[phases_[i].first] =
        std::chrono::duration<double, std::milli>(until - phases_[i].second).count();
  }
  nlohmann::json record = {{"time", startTime_},
                           {"command", command_},
                           {"deviceNumber", deviceNumber_},
                           {"portPath", portPath_},
                           {"cameraInfo", cameraInfo_},
                           {"imageLength", image_.length},
                           {"imageSha256", image_.sha256},
                           {"outcome", OutcomeName(outcome)},
                           {"failure", FailureName(outcome.failure)},
                           {"exitCode", exitCode},
                           {"message", message},
                           {"phasesMs", phases}};
  if (outcome.firstDifference) record["difference"] = DifferenceJson(*outcome.firstDifference);
  log_->Write(record);
}

}  // namespace corvane::cli
