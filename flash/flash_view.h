// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the update sequence needs of whoever shows it: the window implements
// it with its controls, the command line with its terminal.
#include <string>

#include "flash/flash_failure.h"
#include "flash/flash_progress.h"
#include "flash/flash_request.h"
#include "flash/flash_stage.h"

namespace corvane {

class FlashView {
 public:
  virtual ~FlashView() = default;

  // Takes the user's inputs (the window: from its controls, by the data
  // exchange) and makes the run's request of them.
  virtual RequestOrFailure ReadRequest() = 0;

  // Names the stage the run has reached in the status line and repaints at
  // once; each view has its own words for the stages.
  virtual void ShowStage(FlashStage stage) = 0;
  // Empties the status line without an explicit repaint (the end of a run).
  virtual void ClearStatus() = 0;
  // Moves the progress bar (0 to 100) and repaints at once.
  virtual void SetProgress(FlashProgress progress) = 0;

  // A modal message with only an OK button and no icon. A failure message
  // has no caption of its own (the application's name is shown); the success
  // message is captioned. Posted notifications are handled while it is open.
  // `message` is the window's text for the failure (for FileSystemError the
  // operating system's own).
  virtual void ShowFailure(FlashFailure failure, const std::string& message) = 0;
  virtual void ShowSuccess(const std::string& text, const std::string& caption) = 0;
  // The camera held the image already, so nothing was written: a success,
  // shown as one by a view that has no words of its own for it.
  virtual void ShowAlreadyCurrent(const std::string& text, const std::string& caption) {
    ShowSuccess(text, caption);
  }
};

}  // namespace corvane
