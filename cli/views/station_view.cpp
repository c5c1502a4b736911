// SPDX-License-Identifier: Apache-2.0
#include "cli/views/station_view.h"

#include "cli/commands/flash_interruption.h"
#include "cli/views/flash_json.h"
#include "cli/words/flash_exit_code.h"

namespace corvane::cli {

// Turns the events of the station's runs into output and keeps failure notes for each running
// camera, by device number. RunStarted creates the notes, StageReached and FailureSeen add to
// them, and RunEnded words the verdict from them before dropping them, so a run's stages and
// failures must fall between those two. mutex_ is not held while the output is called, so a slow
// output does not block other cameras' access to their notes.
StationView::StationView(StationOutput& output, TransferFailures& failures, std::string path)
    : output_(output), failures_(failures), path_(std::move(path)) {}

void StationView::RunStarted(const fleet::RunRecord& record) {
  {
    std::lock_guard lock(mutex_);
    notes_.try_emplace(record.deviceNumber, failures_, path_, record.deviceNumber);
  }
  output_.Add(record.deviceNumber, record.portPath);
}

void StationView::StageReached(std::uint32_t deviceNumber, FlashStage stage) {
  NotesOf(deviceNumber).Entered(stage);
  output_.ShowStage(deviceNumber, stage);
}

void StationView::ProgressMade(std::uint32_t deviceNumber, FlashProgress progress) {
  output_.ShowPercent(deviceNumber, progress);
}

void StationView::FailureSeen(std::uint32_t deviceNumber, FlashFailure failure,
                              const std::string& message) {
  NotesOf(deviceNumber).Failed(failure, message);
}

void StationView::RunEnded(const fleet::RunRecord& record) {
  // The verdict reads the notes by reference, so they are erased only afterwards.
  output_.ShowVerdict(record.deviceNumber, Verdict(record, NotesOf(record.deviceNumber)));
  std::lock_guard lock(mutex_);
  notes_.erase(record.deviceNumber);
}

void StationView::SilentDeviceFound(const fleet::SilentDevice& device) {
  output_.ShowSilent(device);
}

FailureNotes& StationView::NotesOf(std::uint32_t deviceNumber) {
  std::lock_guard lock(mutex_);
  // The reference stays valid after unlocking, since a std::map does not move its entries when
  // others come or go. A number without a started run makes at() throw std::out_of_range.
  return notes_.at(deviceNumber);
}

StationVerdict StationView::Verdict(const fleet::RunRecord& record,
                                    const FailureNotes& notes) const {
  using Kind = StationVerdict::Kind;
  StationVerdict verdict;
  verdict.outcome = record.outcome;
  // Set for every ending; only a stop replaces it, with the exit code of its signal.
  verdict.exitCode = FlashExitCode(record.outcome.failure);
  verdict.text = "verified";
  switch (record.ending) {
    case fleet::RunEnding::Verified:
      return verdict;
    case fleet::RunEnding::Current:
      verdict.kind = Kind::Current;
      verdict.text = kCurrentEnding;
      return verdict;
    case fleet::RunEnding::Skipped:
      verdict.kind = Kind::Skipped;
      verdict.text = "not flashed: of another family than the image";
      return verdict;
    case fleet::RunEnding::Stopped:
      verdict.kind = Kind::Stopped;
      verdict.signal = record.stopCause;
      verdict.stateLeft = StateLeftIn(record.stoppedIn);
      verdict.exitCode = InterruptedExitCode(record.stopCause);
      verdict.text = "stopped by " + SignalName(record.stopCause) + ": " + verdict.stateLeft +
                     "; flash it again";
      return verdict;
    case fleet::RunEnding::Failed:
      // Only a failure goes on below the switch, where the notes are needed for its wording.
      break;
  }
  FailureFacts facts = notes.facts();
  // Added to a copy of the facts: the difference comes from the run's record, not from the notes.
  facts.difference = record.outcome.firstDifference;
  verdict.kind = Kind::Failed;
  verdict.words =
      WordFailure(record.outcome.failure, RunContext{RunKind::Flash, path_, "the camera"}, facts);
  verdict.text = "failed, exit " + std::to_string(verdict.exitCode) + ": " + verdict.words.line;
  return verdict;
}

}  // namespace corvane::cli
