// SPDX-License-Identifier: Apache-2.0
#pragma once
// The flash sequence's view on a terminal: stages as lines on stdout in the
// command line's own words, the camera's progress through a ProgressDisplay.
// A failure is only noted: the command words it once the run is over. It is
// also the command's message loop: whenever the sequence shows something,
// the notifications posted meanwhile are applied to the session's camera list.
#include <string>
#include <utility>

#include "cli/session/usb_session.h"
#include "cli/views/phase_progress.h"
#include "cli/views/progress_display.h"
#include "cli/words/failure_notes.h"
#include "cli/words/flash_words.h"
#include "flash/flash_view.h"

namespace corvane::cli {

class TerminalView : public FlashView {
 public:
  // `quiet`: the verdict only, no stages and no progress. The verdict names
  // `portPath`, where the camera sits, unless it is empty.
  TerminalView(UsbSession& session, FlashRequest request, std::uint64_t imageSize,
               ProgressDisplay& progress, bool quiet, std::string portPath = {});

  RequestOrFailure ReadRequest() override;

  void ShowStage(FlashStage stage) override;
  void ClearStatus() override;
  void SetProgress(FlashProgress progress) override;
  void ShowFailure(FlashFailure failure, const std::string& message) override;
  void ShowSuccess(const std::string& text, const std::string& caption) override;
  void ShowAlreadyCurrent(const std::string& text, const std::string& caption) override;

  const FailureFacts& Facts() const { return notes_.facts(); }

 private:
  RunContext Run() const;
  void ShowVerdict(const std::string& words);

  UsbSession& session_;
  FlashRequest request_;
  std::string portPath_;
  ProgressDisplay& progress_;
  bool quiet_;
  PhaseProgress phases_;
  FailureNotes notes_;
};

}  // namespace corvane::cli
