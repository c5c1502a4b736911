// SPDX-License-Identifier: Apache-2.0
#pragma once
// The station's runs as flash --station shows them: each event passed on to
// the output, with the failure noted as it happens, and each run's verdict
// worded from its record once the run is over.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "cli/views/station_output.h"
#include "cli/words/failure_notes.h"
#include "cli/words/flash_words.h"
#include "cli/words/transfer_failures.h"
#include "fleet/run_listener.h"

namespace corvane::cli {

class StationView : public fleet::RunListener {
 public:
  StationView(StationOutput& output, TransferFailures& failures, std::string path);

  void StationStarted(std::int32_t family) override { output_.ShowStarted(family); }
  void RunStarted(const fleet::RunRecord& record) override;
  void StageReached(std::uint32_t deviceNumber, FlashStage stage) override;
  void ProgressMade(std::uint32_t deviceNumber, FlashProgress progress) override;
  void FailureSeen(std::uint32_t deviceNumber, FlashFailure failure,
                   const std::string& message) override;
  void RunEnded(const fleet::RunRecord& record) override;
  void SilentDeviceFound(const fleet::SilentDevice& device) override;
  void StationStopped(int signal) override { output_.ShowStopped(signal); }

 private:
  // The notes of a camera being flashed; its own thread's alone until its run ends.
  FailureNotes& NotesOf(std::uint32_t deviceNumber);
  StationVerdict Verdict(const fleet::RunRecord& record, const FailureNotes& notes) const;

  StationOutput& output_;
  TransferFailures& failures_;
  std::string path_;
  std::mutex mutex_;  // guards the map, not the notes in it
  std::map<std::uint32_t, FailureNotes> notes_;
};

}  // namespace corvane::cli
