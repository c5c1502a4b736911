// SPDX-License-Identifier: Apache-2.0
#include "flash/run_ending.h"

#include <string>

#include "flash/flash_messages.h"

namespace corvane {

void ShowRunEnding(FlashView& view, const FlashOutcome& outcome) {
  if (outcome.alreadyCurrent) {
    view.ShowAlreadyCurrent(std::string(kCurrentMessage), std::string(kSuccessCaption));
  } else if (outcome.succeeded()) {
    view.ShowSuccess(std::string(kSuccessMessage), std::string(kSuccessCaption));
  }
  view.SetProgress(ProgressOf(0));
  view.ClearStatus();
}

}  // namespace corvane
