// SPDX-License-Identifier: Apache-2.0
#pragma once
// The flash sequence's view for flash --json: one JSON object per line on
// stdout for each event (a stage entered, progress in a phase). The result
// line comes from the command once the run is over, which also words a
// failure on stderr. Like TerminalView, it applies the posted notifications.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "cli/session/usb_session.h"
#include "cli/views/phase_progress.h"
#include "cli/words/failure_notes.h"
#include "flash/flash_view.h"

namespace corvane::cli {

class JsonLinesView : public FlashView {
 public:
  // Each line names `portPath`, where the camera sits, unless it is empty.
  JsonLinesView(UsbSession& session, FlashRequest request, std::uint64_t imageSize,
                std::string portPath = {});

  RequestOrFailure ReadRequest() override;
  void ShowStage(FlashStage stage) override;
  void ClearStatus() override { phases_.Abandon(); }
  void SetProgress(FlashProgress progress) override;
  void ShowFailure(FlashFailure failure, const std::string& message) override;
  void ShowSuccess(const std::string&, const std::string&) override {}

  const FailureFacts& Facts() const { return notes_.facts(); }
  // Prints one event line of this run.
  void Print(nlohmann::json event) const;

 private:
  UsbSession& session_;
  FlashRequest request_;
  std::string portPath_;
  PhaseProgress phases_;
  FailureNotes notes_;
};

// Prints one event line.
void PrintJsonLine(const nlohmann::json& event);

}  // namespace corvane::cli
